#include "text/bitmap_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"
#include "text/fonts.h"
#include "text/msg_win_hooks.h"
#include "text/text_codes.h"
#include "text/text_resources.h"

namespace sf {
namespace {

// ＃Ａ０１: a pictograph reference; ＃ alone and 漢 are ordinary full-width characters.
constexpr char kPicto[] = "\x81\x94\x82\x60\x82\x4F\x82\x50";
constexpr char kHash[] = "\x81\x94";
constexpr char kKanji[] = "\x8A\xBF";

TEST(BitmapTextTest, StripCountAndMeasureAgreeOnOneTableOfStrings) {
  struct Case {
    std::string text;
    std::string stripped;
    int bytes;
    int width;  // pitch 24, last width 20
  } cases[] = {
      {"AB", "AB", 2, 12 + 10},
      {"A##B#D", "AB", 2, 12 + 10},  // ## and #D vanish (the second # of ## is not a code)
      {"#C12A#s3B#Xr-5C#y 7D", "ABCD", 4, 36 + 10},
      {"#Q#x", "#Q", 2, 12 + 10},  // any other # stays; #X without a number vanishes alone
      {std::string("a") + kPicto + "b", std::string("a") + kPicto + "b", 4, 12 + 24 + 10},
      {std::string(kHash) + kKanji, std::string(kHash) + kKanji, 4, 24 + 20},
      {std::string(kKanji) + "\x81", std::string(kKanji) + "\x81", 3, 24 + 10},  // cut lead byte
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> out(c.text.size() + 1, 'x');
    EXPECT_EQ(StripTextControlCodes(c.text.c_str(), out.data()),
              static_cast<int>(c.stripped.size()) + 1);
    EXPECT_EQ(std::string(out.data()), c.stripped);
    EXPECT_EQ(StripTextControlCodes(c.text.c_str(), nullptr),
              static_cast<int>(c.stripped.size()) + 1);
    EXPECT_EQ(CountTextBytes(c.stripped.c_str()), c.bytes);
    EXPECT_EQ(MeasureTextWidth(c.stripped.c_str(), 20, 24), c.width);
  }
  EXPECT_EQ(CountTextBytes(nullptr), 0);
  EXPECT_EQ(MeasureTextWidth(nullptr, 20, 24), 0);
}

TEST(BitmapTextTest, NumbersBecomeDigitCells) {
  struct Case {
    int width, value, zeroPad, signMode, signBeside;
    std::vector<int> cells;
  } cases[] = {
      {3, -7, 0, 0, 1, {255, 10, 7}},  // the sign beside the digit
      {3, -7, 0, 0, 0, {10, 255, 7}},
      {3, -7, 1, 0, 0, {10, 0, 7}},
      {3, 7, 0, 0, 0, {255, 255, 7}},
      {2, 0, 0, 1, 0, {12, 255, 0}},  // the sign widens the number; zero keeps its last digit
      {2, 5, 1, 1, 0, {11, 0, 5}},
      {1, 42, 0, 2, 0, {255, 4, 2}},
      {0, -120, 0, 0, 0, {10, 1, 2, 0}},
      {-3, 0, 0, 0, 0, {0}},
      {0, INT_MIN, 0, 0, 0, {10, 2, 1, 4, 7, 4, 8, 3, 6, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.value << " " << c.zeroPad << " "
                                    << c.signMode << " " << c.signBeside);
    std::uint8_t cells[20];
    int count = -1;
    ASSERT_EQ(ConvertNumberToDigits(c.width, c.value, c.zeroPad, c.signMode, c.signBeside, &count,
                                    cells, 20),
              1);
    EXPECT_EQ(std::vector<int>(cells, cells + count), c.cells);
  }
  // The width must stay below the capacity.
  std::uint8_t cells[4];
  int count = -1;
  EXPECT_EQ(ConvertNumberToDigits(4, 1, 0, 0, 0, &count, cells, 4), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ConvertNumberToDigits(3, 1, 0, 0, 0, &count, cells, 4), 1);
  EXPECT_EQ(ConvertNumberToDigits(0, 12345, 0, 0, 0, &count, cells, 4), 0);
}

TEST(BitmapTextTest, BankNumbersDrawTheirDigitCellsThroughTheHook) {
  BuildBlendTables();
  GrpBankOpsEngine.convertNumberToDigits = ConvertNumberToDigits;
  // Bank 2 holds 13 cells of 8 x 8, cell k in colour k + 1.
  BankEnsureSize(2, 13 * 8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 13 * 8; ++x) {
      ImageBank[2].Pixels()[y * 13 * 8 + x] = 0xFF000000u | static_cast<std::uint32_t>(x / 8 + 1);
    }
  }
  BankEnsureSize(3, 64, 16);
  GrpDrawNumber(-7, 3, 0, 0, 0, 0, 8, 8, 8, 0, 2, 4, 4, 10, 0, 3, 255, 0);
  const std::uint32_t* drawn = ImageBank[3].Pixels();
  EXPECT_EQ(drawn[4 * 64 + 4], 0xFF000000u | 11u);   // the minus cell
  EXPECT_EQ(drawn[4 * 64 + 14], 0u);                 // a blank place
  EXPECT_EQ(drawn[11 * 64 + 31], 0xFF000000u | 8u);  // the 7
  GrpBankFree(2);
  GrpBankFree(3);
  ResetGrpBankOpsHooks();
  FreeBlendTables();
}

TEST(BitmapTextTest, LineStartProhibition) {
  struct Case {
    int code, oneByte, prohibited;
  } cases[] = {
      {0x8176, 0, 1},                // 」
      {0x8142, 0, 1},                // 。
      {0x82E1, 0, 1},                // ゃ
      {0x8396, 0, 1},                // ヶ
      {0x889F, 0, 0},                // 亜
      {0x82A0, 0, 0},                // あ
      {')', 1, 1},    {0xAF, 1, 1},  // ｯ
      {'A', 1, 0},    {0x42, 0, 0},  // a one-byte code asked as two-byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLineStartProhibited(c.code, c.oneByte), c.prohibited) << std::hex << c.code;
  }
  // The ends of the span the two-byte codes lie in, and what lies just outside.
  const Case edges[] = {
      {0x8141, 0, 1}, {0x8140, 0, 0}, {0x8781, 0, 1},  {0x8780, 0, 0},
      {0x8782, 0, 0}, {0x8397, 0, 0}, {0x18141, 0, 0}, {0x8142, 1, 0},
  };
  for (const Case& c : edges) {
    EXPECT_EQ(IsLineStartProhibited(c.code, c.oneByte), c.prohibited) << std::hex << c.code;
  }
}

// ＡＢＣ as three full-width characters.
constexpr char kWide3[] = "\x82\x60\x82\x61\x82\x62";

class DrawTextToBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameexeSetDefaults();
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
  }
  void TearDown() override {
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
    ResetMsgWinHooks();
    GameexeSetDefaults();
  }
  // The extent of a text at size 24 with the style's other values 0 unless given.
  static std::pair<int, int> Extent(const std::string& text, int charsPerLine = 0, int spacing = 0,
                                    int lineSpacing = 0) {
    TextBitmapCall call;
    call.style.size = 24;
    call.style.spacing = spacing;
    call.style.lineSpacing = lineSpacing;
    call.style.charsPerLine = charsPerLine;
    call.text = text.c_str();
    DrawTextToBitmap(call);
    return {call.extentWidth, call.extentHeight};
  }
  test::HeadlessSession session_;
};

TEST_F(DrawTextToBitmapTest, ControlCodesMoveThePenAndTheExtentFollows) {
  const struct {
    std::string text;
    int width, height;  // both with the margin of 3; 640 x 480 screen
  } cases[] = {
      {"AB", 12 + 24 + 3, 27},  // one-byte characters advance 12 but cover 24
      {kWide3, 72 + 3, 27},
      {"##", 0, 0},  // nothing drawn, no margin
      {"A#DB", 24 + 3, 48 + 3},
      {"#S99A", 16 + 3, 16 + 3},        // a size outside 0..64 is 16
      {"#s8A#SB", 4 + 24 + 3, 24 + 3},  // without a number the style's size comes back
      {"#X100A", 124 + 3, 27},
      {"#X100#Xr-5A", 119 + 3, 27},
      {"#XA", 24 + 3, 27},       // #X without a number leaves x
      {"#QA", 24 + 24 + 3, 27},  // # and Q are ordinary characters
      {"#Y30A", 27, 54 + 3},
      {"#Yr10#yR5A", 27, 39 + 3},
      {"#C300A", 27, 27},
      {"#X2000A", 27, 51},  // past the limit of twice the screen: a new line
      {"#Y1000A", 27, 960},
      {std::string(kPicto), 24 + 3, 27},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Extent(c.text), std::make_pair(c.width, c.height));
  }
  // Characters per line: limit 2 x 24 + 24 / 4 + 2 = 56, so the third goes to a new line.
  EXPECT_EQ(Extent(kWide3, 2), std::make_pair(48 + 3, 48 + 3));
  EXPECT_EQ(Extent(kWide3, 2, 4, 6), std::make_pair(56 + 3, 30 + 28 + 3));
  EXPECT_EQ(Extent(kWide3, 0), std::make_pair(72 + 3, 27));
  EXPECT_EQ(Extent("#X2000A", 100), std::make_pair(1280, 27));  // stops at twice the screen
  TextBitmapCall call;
  DrawTextToBitmap(call);  // a null text
  EXPECT_EQ(call.extentWidth, 0);
}

TEST_F(DrawTextToBitmapTest, DrawingGivesTheMeasuredExtentInTheCodesColours) {
  Gameexe.tables.colorTable[0] = {{255, 0, 0}, 255};
  Gameexe.tables.colorTable[1] = {{0, 255, 0}, 255};
  Gameexe.tables.colorTable[2] = {{0, 0, 255}, 255};
  const std::string text = std::string("A#C2") + kKanji + "#C300" + kKanji;
  constexpr int kWidth = 96, kHeight = 32;
  std::vector<std::uint32_t> plane(kWidth * kHeight, 0);
  TextBitmapCall call;
  call.style = {24, 0, 0, 0, 1, 0};
  call.text = text.c_str();
  call.plane1 = plane.data();
  call.planeWidth = kWidth;
  call.planeHeight = kHeight;
  call.shadowMode = 0;
  DrawTextToBitmap(call);
  EXPECT_EQ(std::make_pair(call.extentWidth, call.extentHeight), Extent(text));
  // The colour of the inked pixels in the columns of each character.
  const auto coloursIn = [&](int x1, int x2) {
    std::vector<std::uint32_t> found;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = x1; x < x2; ++x) {
        const std::uint32_t p = plane[y * kWidth + x] & 0xFFFFFFu;
        if ((plane[y * kWidth + x] >> 24) == 0xFF &&
            std::find(found.begin(), found.end(), p) == found.end()) {
          found.push_back(p);
        }
      }
    }
    return found;
  };
  EXPECT_EQ(coloursIn(0, 12), std::vector<std::uint32_t>{0x00FF00u});  // the style's colour 1
  EXPECT_EQ(coloursIn(12, 36), std::vector<std::uint32_t>{0x0000FFu});
  EXPECT_EQ(coloursIn(36, 60), std::vector<std::uint32_t>{0xFF0000u});  // a bad entry: entry 0
}

TEST_F(DrawTextToBitmapTest, TheFontFollowsForcingAndSkipping) {
  FontSettings.quality = 1;
  FontSettings.weight = 1;
  FontSettings.shadow = 2;
  std::vector<std::uint32_t> plane(64 * 32, 0);
  const auto draw = [&](int force, int shadowMode) {
    TextBitmapCall call;
    call.style.size = 24;
    call.text = "A";
    call.plane1 = plane.data();
    call.planeWidth = 64;
    call.planeHeight = 32;
    call.forceQuality = force;
    call.shadowMode = shadowMode;
    DrawTextToBitmap(call);
    return std::make_tuple(CurrentFont.antialias, CurrentFont.shadow, CurrentFont.bold);
  };
  EXPECT_EQ(draw(0, 1), std::make_tuple(1, 1, 1));
  EXPECT_EQ(draw(0, -1), std::make_tuple(1, 2, 1));
  EXPECT_EQ(draw(1, 1), std::make_tuple(2, 1, 1));
  MsgWinEngine.textSkip = [] { return 1; };
  EXPECT_EQ(draw(0, 1), std::make_tuple(0, 0, 0));
  EXPECT_EQ(draw(1, 1), std::make_tuple(2, 1, 1));
}

TEST_F(DrawTextToBitmapTest, GoldenTwoLinesWithColourAndSizeChanges) {
  Gameexe.tables.colorTable[3] = {{255, 255, 255}, 255};
  Gameexe.tables.colorTable[4] = {{255, 200, 0}, 255};
  Gameexe.tables.colorTable[5] = {{40, 40, 40}, 255};
  constexpr int kWidth = 160, kHeight = 64;
  std::vector<std::uint32_t> plane(kWidth * kHeight, 0xFF204060u);
  // あいA#C4う#D#S16漢字#C#S ab
  const char* text =
      "\x82\xA0\x82\xA2"
      "A#C4\x82\xA4#D#S16\x8A\xBF\x8E\x9A#C#Sab";
  TextBitmapCall call;
  call.style = {24, 2, 4, 0, 3, 5};
  call.text = text;
  call.plane1 = plane.data();
  call.planeWidth = kWidth;
  call.planeHeight = kHeight;
  call.shadowMode = 1;
  DrawTextToBitmap(call);
  EXPECT_TRUE(test::MatchesGoldenPicture("bitmap_text_two_lines", plane.data(), kWidth, kHeight));
}

}  // namespace
}  // namespace sf
