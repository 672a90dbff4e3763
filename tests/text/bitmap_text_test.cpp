#include "text/bitmap_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "text/text_codes.h"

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
}

}  // namespace
}  // namespace sf
