/*
 * Tests the per-scene flags packed as bits, their file read.sav, the search for unread runs and
 * the pushed copy. Alloc writes flag counts into ReadFlagTable, and AllocReadFlags sizes the bit
 * blocks from them, so a test that needs other counts calls Alloc again first. Before a file is
 * read back, the flags are cleared or reallocated, so a set flag can only come from the file.
 */
#include "interpreter/saves/read_flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/folders.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/saves/save_files.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ReadFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    GameexeRebuild(Gameexe.program);
    std::strcpy(Gameexe.program.caption, "Lantern Road");
    SaveEnabledFlag = 1;
    // Counts 3, 9 and 16 take one, two and two bytes: a part-filled byte, one bit over a byte, and
    // an exact fit in the last scene.
    Alloc({{2, 3}, {7, 9}, {9999, 16}});
  }
  void TearDown() override {
    FreeReadFlags();
    MemFree(ReadFlagTable);
    SaveEnabledFlag = 0;
    GameexeRebuild(Gameexe.program);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  }
  // The flags of the scenes as the pack's read-flag table gives their counts.
  void Alloc(std::initializer_list<std::pair<int, int>> counts) {
    // Old blocks go first, since a test may call this twice. Scenes not listed must count zero
    // when AllocReadFlags reads the table.
    FreeReadFlags();
    MemFree(ReadFlagTable);
    MemAlloc(ReadFlagTable, kSceneCount * 4, "ReadFlagTable");
    for (const auto& [scene, count] : counts) ReadFlagTable.As<int32_t>()[scene] = count;
    AllocReadFlags();
  }
  Bytes File() const {
    std::ifstream in(game_.SavePath("read.sav"), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void PutFile(const Bytes& bytes) { game_.AddFile("SAVEDATA/read.sav", bytes); }
  const uint8_t* Bits(int scene) const { return ReadFlags[scene].bits.As<const uint8_t>(); }

  test::GameFolder game_;
  test::VirtualClock clock_;
};

TEST_F(ReadFlagsTest, FlagsAreBitsLowestFirstAndOnlyExistingOnesCount) {
  EXPECT_EQ(ReadFlags[7].byteSize, 2);
  EXPECT_EQ(ReadFlags[0].bits.handle, 0u);
  // Flag i is bit i % 8 of byte i / 8: flag 8 is bit 0 of byte 1, and flag 1 gives 0x02 in byte 0.
  SetReadFlag(7, 8);
  SetReadFlag(7, 1);
  EXPECT_EQ(Bits(7)[0], 0x02);
  EXPECT_EQ(Bits(7)[1], 0x01);
  struct Case {
    int scene;
    int index;
    int result;
  };
  // The result is 1 for set, 0 for clear and 2 where no such flag exists: index 9 of nine flags, a
  // scene without flags, or a scene number outside 0 to 9999.
  for (const Case& c : {Case{7, 8, 1}, Case{7, 1, 1}, Case{7, 0, 0}, Case{7, 9, 2}, Case{7, -1, 2},
                        Case{0, 0, 2}, Case{-1, 0, 2}, Case{10000, 0, 2}}) {
    EXPECT_EQ(TestReadFlag(c.scene, c.index), c.result) << c.scene << ":" << c.index;
  }
  SetReadFlag(7, 9);  // past the count: ignored, the spare bit stays clear
  EXPECT_EQ(Bits(7)[1], 0x01);

  // Setting all fills whole bytes, the seven spare bits of scene 7 included, so counting has to
  // stop at the flag count: 9, not 16.
  SetAllReadFlags();
  EXPECT_EQ(Bits(7)[1], 0xFF);
  CountReadFlags();
  EXPECT_EQ(ReadFlags[7].setCount, 9);
  EXPECT_EQ(ReadFlags[2].setCount, 3);
  ClearAllReadFlags();
  CountReadFlags();
  EXPECT_EQ(ReadFlags[7].setCount, 0);
}

TEST_F(ReadFlagsTest, ClearReadFlagWorksOnTheSceneTheStatusDialogShows) {
  SetAllReadFlags();
  CountReadFlags();
  ClearReadFlag(3);  // no scene shown: nothing
  EXPECT_EQ(Bits(7)[0], 0xFF);
  ReadFlagStatusShownScene = 7;
  ClearReadFlag(3);
  // Index 9 falls on a spare bit of byte 1; clearing it would turn 0xFF into 0xFD.
  ClearReadFlag(9);  // past the count
  ClearReadFlag(-1);
  EXPECT_EQ(Bits(7)[0], 0xF7);
  EXPECT_EQ(Bits(7)[1], 0xFF);
  EXPECT_EQ(Bits(2)[0], 0xFF);
  EXPECT_EQ(ReadFlags[7].setCount, 9);  // the caller keeps the count
  ReadFlagStatusShownScene = -1;
}

TEST_F(ReadFlagsTest, FileHoldsTheHeadSizesThenEachScenesCountAndBits) {
  clock_.SetLocalTime({2024, 5, 5, 17, 9, 30, 15, 250});
  SetReadFlag(2, 2);
  SetReadFlag(7, 0);
  SetReadFlag(7, 8);
  SetReadFlag(9999, 15);
  WriteReadFlagFile();

  // The head takes 152 bytes and the size table 10000 numbers of 4 bytes, so the first scene entry
  // starts at 40152.
  Bytes expected(40152, 0);
  const auto putInt = [&expected](size_t offset, int32_t value) {
    std::memcpy(expected.data() + offset, &value, 4);
  };
  putInt(0, 152);
  putInt(4, 10002);
  const platform::LocalTime time = platform::GetLocalTime();
  std::memcpy(expected.data() + 8, &time, 16);
  std::memcpy(expected.data() + 24, "Lantern Road", 12);
  putInt(152 + 2 * 4, 1);
  putInt(152 + 7 * 4, 2);
  putInt(152 + 9999 * 4, 2);
  // An entry is the flag count as a 32-bit number, then the bits: flag 2 is 0x04, flags 0 and 8
  // are 0x01 0x01, and flag 15 is 0x80 in the second byte.
  for (const Bytes& entry :
       {Bytes{3, 0, 0, 0, 0x04}, Bytes{9, 0, 0, 0, 0x01, 0x01}, Bytes{16, 0, 0, 0, 0x00, 0x80}}) {
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  EXPECT_EQ(File(), expected);

  ClearAllReadFlags();
  ReadReadFlagFile();
  EXPECT_EQ(TestReadFlag(2, 2), 1);
  EXPECT_EQ(TestReadFlag(7, 8), 1);
  EXPECT_EQ(TestReadFlag(7, 1), 0);
  EXPECT_EQ(TestReadFlag(9999, 15), 1);
}

// Nine and ten flags both need two bytes, so only the count stored in the entry can reveal the
// change.
TEST_F(ReadFlagsTest, AChangedCountMakesOnlyThatSceneUnread) {
  SetReadFlag(2, 0);
  SetReadFlag(7, 0);
  WriteReadFlagFile();
  Alloc({{2, 3}, {7, 10}, {9999, 16}});  // scene 7 recompiled: same byte size, another count
  ReadReadFlagFile();
  EXPECT_EQ(TestReadFlag(2, 0), 1);
  EXPECT_EQ(TestReadFlag(7, 0), 0);
}

TEST_F(ReadFlagsTest, ForeignTruncatedOrDisabledFilesAreReadSafely) {
  SetAllReadFlags();
  WriteReadFlagFile();
  const Bytes good = File();
  // Scene 2's entry is complete from 40157 on: the size table ends at 40152, then come four bytes
  // of count and one of bits. The last two cuts fall inside the entry of scene 9999, so scene 2 is
  // restored and scene 9999 stays unread.
  for (size_t cut : {size_t{0}, size_t{100}, size_t{40151}, size_t{40152}, size_t{40156},
                     good.size() - 3, good.size() - 1}) {
    PutFile(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    ClearAllReadFlags();
    ReadReadFlagFile();
    EXPECT_EQ(TestReadFlag(2, 0), cut >= 40157 ? 1 : 0) << cut;
    EXPECT_EQ(TestReadFlag(9999, 0), 0) << cut;
  }
  Bytes oversized = good;
  // Scene 2 claims 0x7FFFFFFF bytes here and -2 in the next file. Neither may lead the reader on
  // to flags for scene 9999.
  std::memcpy(oversized.data() + 152 + 2 * 4, "\xFF\xFF\xFF\x7F", 4);
  Bytes negative = good;
  std::memcpy(negative.data() + 152 + 2 * 4, "\xFE\xFF\xFF\xFF", 4);
  Bytes otherGame = good;
  otherGame[24] = 'l';
  Bytes otherVersion = good;
  otherVersion[4] = 0x13;  // 10003
  for (const Bytes& file : {oversized, negative, otherGame, otherVersion}) {
    PutFile(file);
    ClearAllReadFlags();
    ReadReadFlagFile();
    EXPECT_EQ(TestReadFlag(9999, 0), 0);
  }

  PutFile(good);
  SaveEnabledFlag = 0;
  ClearAllReadFlags();
  ReadReadFlagFile();
  EXPECT_EQ(TestReadFlag(2, 0), 0);
  fs::remove(game_.SavePath("read.sav"));
  WriteReadFlagFile();
  EXPECT_FALSE(fs::exists(game_.SavePath("read.sav")));
}

TEST_F(ReadFlagsTest, FindUnreadStartGivesTheFirstFlagOfAnUnreadRunWithWrapAround) {
  Alloc({{4, 8}});
  // Flags 0 to 7: read, read, unread, unread, read, unread, read, read.
  for (int i : {0, 1, 4, 6, 7}) SetReadFlag(4, i);
  struct Case {
    int start;
    bool backwards;
    int found;
  };
  // The unread runs start at 2 and 5. From 3 the search leaves its own run and finds 5, from 6 it
  // wraps to 2, and backwards from 4 it passes flag 3 to reach the run's start at 2. Start -1
  // searches from the beginning, or from the end when going backwards.
  for (const Case& c :
       {Case{0, false, 2}, Case{3, false, 5}, Case{6, false, 2}, Case{-1, false, 2},
        Case{-1, true, 5}, Case{4, true, 2}, Case{1, true, 5}, Case{100, false, 2}}) {
    EXPECT_EQ(FindUnreadStart(4, c.start, c.backwards), c.found)
        << c.start << (c.backwards ? " back" : "");
  }
  ReadFlags[4].bits.As<uint8_t>()[0] = 0xFE;  // only flag 0 unread
  EXPECT_EQ(FindUnreadStart(4, 3, false), 0);
  SetAllReadFlags();
  EXPECT_EQ(FindUnreadStart(4, 3, false), -1);
  EXPECT_EQ(FindUnreadStart(5, 0, false), -1);
  EXPECT_EQ(FindUnreadStart(-1, 0, false), -1);
}

// The pop replaces the flags instead of adding to them: flag 0 of scene 2, set after the push, is
// gone again.
TEST_F(ReadFlagsTest, PushedFlagsComeBack) {
  SetReadFlag(7, 3);
  SetReadFlag(9999, 15);  // the last scene comes back too
  PushReadFlags();
  ClearAllReadFlags();
  SetReadFlag(2, 0);
  PopReadFlags();
  EXPECT_EQ(TestReadFlag(7, 3), 1);
  EXPECT_EQ(TestReadFlag(9999, 15), 1);
  EXPECT_EQ(TestReadFlag(2, 0), 0);
  FreePushedReadFlags();
  EXPECT_EQ(ReadFlags[7].pushed.handle, 0u);
}

}  // namespace
}  // namespace sf
