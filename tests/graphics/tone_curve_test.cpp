/*
 * Checks tone-curve loading, per-pixel toning and labels. A test describes its entries as
 * EntrySpec values, ToneFile turns them into bytes, and Load puts those in the test's data folder,
 * names the file in the global Gameexe settings and runs ToneCurveLoad; tests then query the
 * result by entry number. The pixel test passes its own tables and needs no file. The loaded
 * curve, file name, debug flag and error-box count are globals, so TearDown resets them.
 */
#include "graphics/tone_curve.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

using Bytes = std::vector<uint8_t>;

// Table of channel i: v -> (v + 10 (i + 1)) & 255, so each table's output is told apart.
uint8_t TableValue(int channel, int v) { return static_cast<uint8_t>(v + 10 * (channel + 1)); }

// One entry for ToneFile. A length under 836 cuts the entry's tail off; only the last entry can
// usefully be cut, since a following one's bytes would fill the gap.
struct EntrySpec {
  int type;    // -1: the entry's offset is 0
  int length;  // bytes of the entry written (the file ends there for the last one)
  int saturation;
};

// A tone-curve file of the entries, one after another.
Bytes ToneFile(const std::vector<EntrySpec>& entries, int count = -1) {
  // Eight header bytes, the first four holding the count, then a 4-byte offset per entry. Offsets
  // start at 0 and stay so for type -1. With two entries, the first one written lands at byte 16.
  Bytes file(8 + 4 * entries.size(), 0);
  const int32_t n = count < 0 ? static_cast<int32_t>(entries.size()) : count;
  std::memcpy(file.data(), &n, 4);
  for (size_t i = 0; i < entries.size(); ++i) {
    const EntrySpec& e = entries[i];
    if (e.type < 0) continue;
    const uint32_t at = static_cast<uint32_t>(file.size());
    std::memcpy(file.data() + 8 + 4 * i, &at, 4);
    Bytes entry(836, 0);
    std::memcpy(entry.data(), &e.type, 4);
    for (int v = 0; v < 256; ++v) {
      entry[64 + v] = TableValue(2, v);   // red
      entry[320 + v] = TableValue(1, v);  // green
      entry[576 + v] = TableValue(0, v);  // blue
    }
    std::memcpy(entry.data() + 832, &e.saturation, 4);
    file.insert(file.end(), entry.begin(), entry.begin() + e.length);
  }
  return file;
}

class ToneCurveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
  }
  void TearDown() override {
    ToneCurveFree();
    Gameexe.program.toneCurveFileName[0] = '\0';
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
  }

  void Load(const Bytes& file) {
    folder_.AddFile("DAT/tone.dat", file);
    StrCopy(Gameexe.program.toneCurveFileName, "tone.dat", kDataFileNameSize);
    ToneCurveLoad();
  }

  // 1 when the entry gives tables, with its saturation level.
  static std::pair<bool, int> Entry(int n) {
    const uint8_t *r, *g, *b;
    // Starts at -1, which no test expects, so the 0 expected of an empty entry has to come from
    // the call.
    int saturation = -1;
    ToneCurveGetTables(n, &r, &g, &b, &saturation);
    return {r != nullptr && g != nullptr && b != nullptr, saturation};
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

TEST_F(ToneCurveTest, EntriesOutsideTheFileOrOfAnotherTypeAreEmpty) {
  // The last entry's blue table runs past the file's end.
  Load(ToneFile({{0, 836, 0}, {1, 836, -30}, {-1, 0, 0}, {7, 836, 0}, {0, 831, 0}}));
  EXPECT_EQ(Entry(0), std::make_pair(true, 0));
  EXPECT_EQ(Entry(1), std::make_pair(true, -30));
  // Entry 2 has no offset, 3 has type 7, 4 is one byte short of the 832 its tables need, and 5, -1
  // and 0xFFFF lie outside the count of 5.
  for (int n : {2, 3, 4, 5, -1, 0xFFFF}) {
    EXPECT_EQ(Entry(n), std::make_pair(false, 0)) << n;
  }

  // A type-1 entry whose saturation level runs past the end, and a count larger than the
  // file's offsets can hold.
  for (const Bytes& file :
       {ToneFile({{0, 836, 0}, {1, 833, 50}}), ToneFile({{0, 836, 0}}, 100000)}) {
    ToneCurveFree();
    Load(file);
    EXPECT_EQ(Entry(1), std::make_pair(false, 0));
  }
  // The second file of the loop is still loaded: 100000 offsets would need 400008 bytes and the
  // file has 848, so even entry 0, whole in itself, is refused.
  EXPECT_FALSE(Entry(0).first) << "every entry of the file with the bad count";
}

TEST_F(ToneCurveTest, PixelOperationsGreyReverseSaturationAndTables) {
  const uint8_t* tables[3];
  for (int c = 0; c < 3; ++c) {
    // Static, so the pointers kept in tables stay valid after the iteration that filled them.
    static std::array<std::array<uint8_t, 256>, 3> storage;
    for (int v = 0; v < 256; ++v) storage[c][v] = TableValue(c, v);
    tables[c] = storage[c].data();
  }
  // B 10, G 100, R 200: grey (200 x 76.8 + 100 x 151.04 + 10 x 28.16) / 256 = 120.
  const std::array<uint8_t, 4> pixel = {10, 100, 200, 255};
  struct Case {
    const char* what;
    bool withTables;
    int mono, reverse, saturation;
    std::array<uint8_t, 3> bgr;
  };
  const auto t = [](int c, int v) { return TableValue(c, v); };
  // Saturation 100 moves each channel away from grey 120 by its own distance again: 10 - 110 =
  // -100 clamps to 0, 100 - 20 = 80, and 200 + 80 = 280 clamps to 255. Tables come last, so red
  // 255 then reads (255 + 30) & 255 = 29. Mono with reverse gives 255 - 120 = 135.
  const Case cases[] = {
      {"mono 255 gives grey", false, 255, 0, 0, {120, 120, 120}},
      {"mono 255 with tables", true, 255, 0, 0, {t(0, 120), t(1, 120), t(2, 120)}},
      {"mono 300 acts as 255", false, 300, 0, 0, {120, 120, 120}},
      {"reverse", false, 0, 255, 0, {245, 155, 55}},
      {"reverse looks the table up at 255 - c", true, 0, 1, 0, {t(0, 245), t(1, 155), t(2, 55)}},
      {"mono and reverse", false, 255, 255, 0, {135, 135, 135}},
      {"mono ignores saturation", true, 255, 0, 100, {t(0, 120), t(1, 120), t(2, 120)}},
      {"saturation -100 is grey", false, 0, 0, -100, {120, 120, 120}},
      {"saturation -150 acts as -100", false, 0, 0, -150, {120, 120, 120}},
      {"saturation 100 doubles the distance, clamped", false, 0, 0, 100, {0, 80, 255}},
      {"saturation 130 acts as 100", true, 0, 0, 130, {t(0, 0), t(1, 80), t(2, 255)}},
      {"tables alone", true, 0, 0, 0, {t(0, 10), t(1, 100), t(2, 200)}},
      {"nothing", false, 0, 0, 0, {10, 100, 200}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 8> pixels = {pixel[0], pixel[1], pixel[2], pixel[3], 1, 2, 3, 0};
    // The tables go in as red, green, blue, the opposite of the pixel's byte order.
    ApplyTonePixels(pixels.data(), 2, 1, c.withTables ? tables[2] : nullptr,
                    c.withTables ? tables[1] : nullptr, c.withTables ? tables[0] : nullptr, c.mono,
                    c.reverse, c.saturation);
    EXPECT_EQ(pixels[0], c.bgr[0]) << c.what;
    EXPECT_EQ(pixels[1], c.bgr[1]) << c.what;
    EXPECT_EQ(pixels[2], c.bgr[2]) << c.what;
    EXPECT_EQ(pixels[3], 255) << c.what;
    EXPECT_EQ((std::array<uint8_t, 4>{pixels[4], pixels[5], pixels[6], pixels[7]}),
              (std::array<uint8_t, 4>{1, 2, 3, 0}))
        << c.what << ": a pixel of alpha 0 keeps its bytes";
  }
}

TEST_F(ToneCurveTest, LabelsNameTheFlagsAndTheEntry) {
  std::vector<EntrySpec> entries(43, {-1, 0, 0});
  entries[5] = {0, 836, 0};
  entries[42] = {1, 836, 10};
  Load(ToneFile(entries));
  // Bit 0x10000 gives M, 0x20000 gives R, and the low 16 bits pick the entry. Only 5 and 42 have
  // tables: with a flag, an empty entry (7) or one past the 43 (1000) just loses its number, while
  // without a flag entry 7 gives Err.
  const std::pair<int, const char*> cases[] = {
      {0x10005, "TC:M005"},
      {0x30005, "TC:MR005"},
      {0x20005, "TC:R005"},
      {0x20000 | 1000, "TC:R"},
      {0x10000 | 1000, "TC:M"},
      {0x30000 | 7, "TC:MR"},
      {7, "TC:Err"},
      {42, "TC:042"},
      {-1, "TC:Err"},
  };
  for (const auto& [tone, label] : cases) {
    char text[16] = "junk";
    ToneCurveFormatLabel(tone, text, sizeof text);
    EXPECT_STREQ(text, label) << tone;
  }
}

TEST_F(ToneCurveTest, AMissingFileShowsItsBoxOnlyOutsideDebugModeAndTheCheckNamesIt) {
  StrCopy(Gameexe.program.toneCurveFileName, "gone.dat", kDataFileNameSize);
  ToneCurveLoad();
  // The second load fails the same way but in debug mode, so the single box counted below belongs
  // to the first.
  DebugModeFlag = 1;
  ToneCurveLoad();
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textSjis,
            "\x83g\x81[\x83\x93\x83J\x81[\x83u\x82\xCC\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x8C\xA9"
            "\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\n<Gameexe.ini>\n"
            "#TONECURVE_FILENAME=\"gone.dat\"");
  EXPECT_FALSE(Entry(0).first);

  char name[kPathSize] = "";
  // 0 means the configured file is missing, 1 that it is there and 2 that no name is configured.
  // Callers that don't want the name pass null.
  EXPECT_EQ(ToneCurveFileExists(name), 0);
  EXPECT_STREQ(name, "gone.dat");
  folder_.AddFile("DAT/gone.dat", ToneFile({{0, 836, 0}}));
  EXPECT_EQ(ToneCurveFileExists(nullptr), 1);
  Gameexe.program.toneCurveFileName[0] = '\0';
  EXPECT_EQ(ToneCurveFileExists(nullptr), 2);
}

}  // namespace
}  // namespace sf
