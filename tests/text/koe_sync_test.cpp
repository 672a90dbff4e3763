// Lip-sync: the bits of the current voice read on the fader clock, the file read through its
// bounds, and a missing file reported.
#include "text/koe_sync.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

// The voice player's answer to whether its voice plays, as the lip-sync tests set it (-1: the
// player's own answer, for every other test).
namespace {
int koePlaying = -1;
}
extern "C" int __real__ZN2sf12IsKoePlayingEv();
extern "C" int __wrap__ZN2sf12IsKoePlayingEv() {
  return koePlaying >= 0 ? koePlaying : __real__ZN2sf12IsKoePlayingEv();
}

namespace sf {
namespace {

struct Entry {
  std::uint32_t key;
  std::string bits;
  std::uint32_t offsetShift = 0;  // added to the entry's string offset
};

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A lip-sync file: the header, the entries, then their bit strings in order; the count and the
// data offset may be given other values than the true ones.
std::string SyncFile(const std::vector<Entry>& entries, std::int64_t count = -1,
                     std::int64_t dataOffset = -1) {
  std::string file(16, '\0');
  PutU32(file, static_cast<std::uint32_t>(count >= 0 ? count : entries.size()));
  PutU32(file, static_cast<std::uint32_t>(dataOffset >= 0 ? dataOffset : 32 + 12 * entries.size()));
  file.append(8, '\0');
  std::uint32_t offset = 0;
  std::string strings;
  for (const Entry& entry : entries) {
    PutU32(file, entry.key);
    PutU32(file, static_cast<std::uint32_t>(entry.bits.size()));
    PutU32(file, offset + entry.offsetShift);
    offset += static_cast<std::uint32_t>(entry.bits.size());
    strings += entry.bits;
  }
  return file + strings;
}

class KoeSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    folder_.UseAsDataFolder();
    PackCloseAll();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    koePlaying = 1;
    FaderClock = 0;
    StrCopy(Gameexe.program.koeSyncFileName, "lips.dat", kDataFileNameSize);
  }
  void TearDown() override {
    koePlaying = -1;
    FreeKoeSyncFile();
    Gameexe.program.koeSyncFileName[0] = '\0';
    FileErrorBoxCount = 0;
    PackCloseAll();
    MemReportLeaks();
  }
  void Load(const std::string& bytes) {
    folder_.AddFile("DAT/lips.dat", bytes);
    LoadKoeSyncFile();
  }
  static int MouthAt(int ms) {
    FaderClock = ms;
    return GetKoeSyncMouth();
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

// A 22,050 Hz voice whose bits are 05 00: open for bits 0 and 2 (92 ms each), closed for the
// others, and no lip-sync from the first read past the string on.
TEST_F(KoeSyncTest, TheMouthFollowsTheBitsOfTheVoice) {
  Load(SyncFile({{3, std::string("\x05\x00", 2)}, {7, "\x01"}, {7, std::string(1, '\0')}}));
  EXPECT_EQ(KoeSync.msPerBit, 92u);
  EXPECT_EQ(MouthAt(0), 2) << "before any voice";
  StartKoeSync(3, 22050);
  struct Read {
    int ms, mouth;
  };
  for (const Read& r : {Read{0, 1}, Read{91, 1}, Read{92, 0}, Read{183, 0}, Read{184, 1},
                        Read{275, 1}, Read{276, 0}, Read{1471, 0}, Read{1472, 2}, Read{100, 2}}) {
    EXPECT_EQ(MouthAt(r.ms), r.mouth) << r.ms;
  }
  // 44,100 Hz gives 46 ms a bit; of two entries for one voice the first is used.
  FaderClock = 0;
  StartKoeSync(7, 44100);
  EXPECT_EQ(KoeSync.msPerBit, 46u);
  EXPECT_EQ(MouthAt(0), 1);
  // A voice without an entry, a silent channel, a stopped voice and a rate of 0 give 2.
  StartKoeSync(9, 22050);
  EXPECT_EQ(MouthAt(0), 2);
  StartKoeSync(7, 22050);
  koePlaying = 0;
  EXPECT_EQ(MouthAt(0), 2);
  koePlaying = 1;
  EXPECT_EQ(MouthAt(0), 1);
  ClearKoeSync();
  EXPECT_EQ(MouthAt(0), 2);
  StartKoeSync(7, 0);
  EXPECT_EQ(MouthAt(0), 2);
}

// Damaged files load without a read outside them; their bad entries have no lip-sync.
TEST_F(KoeSyncTest, DamagedFilesAreReadWithinTheirBounds) {
  struct Case {
    const char* name;
    std::string bytes;
    int voice;
    int mouth;
  };
  const std::string good = SyncFile({{1, "\x01"}});
  const Case cases[] = {
      {"a header cut short", good.substr(0, 20), 1, 2},
      {"a count past the end keeps the entries inside", SyncFile({{1, "\x01"}}, 1000, -1), 1, 1},
      {"a count of 2^32 - 1", SyncFile({{1, "\x01"}}, 0xFFFFFFFF, -1), 1, 1},
      {"an entry cut short", good.substr(0, 40), 1, 2},
      {"a string offset past the end", SyncFile({{1, "\x01", 100}}), 1, 2},
      {"a string offset that wraps", SyncFile({{1, "\x01", 0xFFFFFFFF}}), 1, 2},
      {"a data offset past the end", SyncFile({{1, "\x01"}}, -1, 0xFFFFFFF0), 1, 2},
      {"a bad entry before a good one of the same voice",
       SyncFile({{1, "\x01", 500}, {1, std::string(1, '\0')}}), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.bytes);
    FaderClock = 0;
    StartKoeSync(c.voice, 22050);
    EXPECT_EQ(MouthAt(0), c.mouth);
    FreeKoeSyncFile();
  }
}

// A missing file is reported in a box outside debug mode; nothing answers but 2.
TEST_F(KoeSyncTest, AMissingFileIsReported) {
  const size_t boxes = platform::headless::MessageBoxes().size();
  LoadKoeSyncFile();
  ASSERT_EQ(platform::headless::MessageBoxes().size(), boxes + 1);
  EXPECT_NE(
      platform::headless::MessageBoxes().back().textSjis.find("#KOESYNC_FILENAME=\"lips.dat\""),
      std::string::npos);
  StartKoeSync(1, 22050);
  EXPECT_EQ(MouthAt(0), 2);
}

}  // namespace
}  // namespace sf
