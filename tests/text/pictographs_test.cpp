/*
 * Exercises the loading, choice and drawing of pictographs held as strips of square cells in G00
 * images. The base fixture writes a 24-pixel and a 32-pixel strip into a temporary data folder; a
 * test names them in Gameexe entries and only then calls LoadEmojiImages, which reads those names.
 * The derived fixture loads both and draws into a small plane whose pixels are compared with the
 * known colour of each cell. Gameexe, the font settings, the debug flag and the error box count
 * are globals, so they are reset around each test.
 */
#include "text/pictographs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "kernels/blend_tables.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/bitmap_text.h"
#include "text/fonts.h"
#include "text/glyph_buffer.h"
#include "text/text_resources.h"

namespace sf {
namespace {

// Cell n of a strip is filled with the colour of CellColour(n).
std::uint32_t CellColour(int n) {
  // Counting from n + 1 keeps cell 0 distinct from black: cell 0 is 0xFF101010 and cell 2 is
  // 0xFF303030. Up to n = 14 the three channels stay equal, with no carry between them.
  return 0xFF000000u | static_cast<std::uint32_t>(n + 1) * 0x101010u;
}

std::vector<std::uint8_t> Strip(int cell, int cells) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(cell) * cells * cell);
  for (int y = 0; y < cell; ++y) {
    // Rows run across all the cells, so the stride is cell * cells. The integer division picks the
    // cell: with 24-pixel cells, x = 23 gives cell 0 and x = 24 gives cell 1.
    for (int x = 0; x < cell * cells; ++x) pixels[y * cell * cells + x] = CellColour(x / cell);
  }
  return test::G00Type0File(cell * cells, cell, pixels);
}

// Tints are passed as bytes in red, green, blue order, while plane pixels are 0xAARRGGBB, hence a
// separate pixel constant for each colour.
constexpr std::uint8_t kRed[3] = {255, 0, 0};
constexpr std::uint8_t kBlue[3] = {0, 0, 255};
constexpr std::uint32_t kRedPixel = 0xFFFF0000u;
constexpr std::uint32_t kBluePixel = 0xFF0000FFu;

class PictographTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
  static void TearDownTestSuite() { FreeBlendTables(); }
  void SetUp() override {
    GameexeSetDefaults();
    PackCloseAll();
    folder_.UseAsDataFolder();
    folder_.AddFile("G00/small.g00", Strip(24, 4));
    folder_.AddFile("G00/large.g00", Strip(32, 4));
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
  }
  void TearDown() override {
    FreeEmojiImages();
    GameexeSetDefaults();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    FontSettings = FontSettingsRecord{};
  }
  static void Name(int n, const char* name) {
    StrCopy(Gameexe.program.pictographFileNames[n], name, kDataFileNameSize);
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

TEST_F(PictographTest, TheImageIsChosenByItsCellSizeAndEmptyEntriesNeverAre) {
  Name(0, "small");
  Name(3, "large.g00");
  LoadEmojiImages();
  // Unnamed entries 1 and 2 still count, because slots keep their entry numbers: the last named
  // entry is 3, so the count is 4.
  EXPECT_EQ(EmojiSlotCount, 4);
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  const struct {
    int size;
    int entry;
  } cases[] = {{24, 0}, {28, 0}, {20, 0}, {32, 3}, {40, 3}, {31, 0}};
  // A size between the two cells takes the smaller one, so 28 and 31 both use 24. Size 40 takes
  // the 32-pixel image, and 20, below both, falls back to the smallest.
  for (const auto& c : cases) EXPECT_EQ(FindEmojiBySize(c.size), c.entry) << c.size;

  FreeEmojiImages();
  EXPECT_EQ(EmojiSlotCount, 0);
  EXPECT_EQ(FindEmojiBySize(24), -1);
}

// A missing file and an image too narrow for one cell are each reported once outside debug
// mode and never chosen; in debug mode the start-up report lists them instead.
TEST_F(PictographTest, MissingOrCelllessImagesAreReportedOnceAndLeftEmpty) {
  // The cell side is the image height, 20 here, so a width of 10 holds no whole cell.
  folder_.AddFile("G00/tall.g00", test::G00Type0File(10, 20, std::vector<std::uint32_t>(200)));
  Name(0, "gone");
  Name(1, "tall");
  Name(2, "small");
  char name[kPathSize] = {};
  // The result is 0 for a named file that is missing, 1 for one that exists and 2 for an entry
  // without a name.
  EXPECT_EQ(CheckEmojiFile(0, name), 0);
  EXPECT_STREQ(name, "gone");
  EXPECT_EQ(CheckEmojiFile(2, nullptr), 1);
  EXPECT_EQ(CheckEmojiFile(5, nullptr), 2);
  LoadEmojiImages();
  // This is a reference to the live list, so the last check also sees any box added by the second
  // load.
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].textSjis,
            "\x8A\x47\x95\xB6\x8E\x9A\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82"
            "\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\n<Gameexe.ini>\n"
            "#E_MOJI.000=\"gone\"");
  EXPECT_NE(boxes[1].textSjis.find("#E_MOJI.001=\"tall\""), std::string::npos);
  EXPECT_EQ(EmojiSlotCount, 3);
  // Entry 1 is exactly 20 high and would match if it had been kept; the choice passes over it to
  // the 24-pixel image.
  EXPECT_EQ(FindEmojiBySize(20), 2);

  DebugModeFlag = 1;
  LoadEmojiImages();
  EXPECT_EQ(boxes.size(), 2u);
}

class DrawEmojiTest : public PictographTest {
 protected:
  void SetUp() override {
    PictographTest::SetUp();
    Name(0, "small");
    Name(1, "large");
    LoadEmojiImages();
  }
  // Draws pictograph number at size into fresh 48 x 48 planes.
  EmojiDrawRecord Draw(int number, int size, int mode, const std::uint8_t* tint,
                       const std::uint8_t* shadow, int x = 4, int y = 4) {
    // Clearing first means that any nonzero pixel comes from this draw alone.
    std::fill(plane1_.begin(), plane1_.end(), 0u);
    EmojiDrawRecord record;
    record.plane1 = plane1_.data();
    record.planeWidth = record.planeHeight = kSide;
    record.number = number;
    record.size = size;
    record.tintColour1 = tint;
    record.shadowColour1 = shadow;
    record.shadowMode = mode;
    DrawEmoji(-1, x, y, record);
    return record;
  }
  // There is no bounds check, so both coordinates must stay within 0..47.
  std::uint32_t At(int x, int y) const { return plane1_[y * kSide + x]; }
  static constexpr int kSide = 48;
  std::vector<std::uint32_t> plane1_ = std::vector<std::uint32_t>(kSide * kSide);
};

TEST_F(DrawEmojiTest, APictographIsScaledToTheTextSizeInItsOwnOrTheTintColour) {
  for (int size : {28, 20, 32}) {
    const EmojiDrawRecord r = Draw(2, size, 0, nullptr, nullptr);
    EXPECT_EQ(r.x1, 4);
    // The rectangle's far edges are inclusive: size 28 drawn at 4 ends at 31, and pixel 32 must
    // stay untouched.
    EXPECT_EQ(r.x2, 4 + size - 1) << size;
    EXPECT_EQ(r.y2, 4 + size - 1) << size;
    EXPECT_EQ(At(4, 4), CellColour(2)) << size;
    EXPECT_EQ(At(4 + size - 1, 4 + size - 1), CellColour(2)) << size;
    EXPECT_EQ(At(4 + size, 4 + size), 0u) << size;
  }
  Draw(2, 24, 0, kRed, nullptr);
  EXPECT_EQ(At(10, 10), kRedPixel);

  // A number beyond the image's cells draws nothing, yet the rectangle covers the cell.
  const EmojiDrawRecord r = Draw(7, 24, 0, nullptr, nullptr);
  EXPECT_EQ(r.x2, 4 + 23);
  EXPECT_EQ(At(10, 10), 0u);
}

TEST_F(DrawEmojiTest, ShadowAndOutlineSitWhereTextPutsThem) {
  // Shadow: one pixel below 17 pixels, two from there on.
  Draw(0, 16, 1, kRed, kBlue);
  EXPECT_EQ(At(4, 4), kRedPixel);
  // The size 16 shadow is offset by one and covers 5..20, so 20 is its last pixel. At size 24 the
  // offset is two and it covers 6..29.
  EXPECT_EQ(At(4 + 16, 4 + 16), kBluePixel);
  EXPECT_EQ(At(4 + 17, 4 + 17), 0u);
  Draw(0, 24, 1, kRed, kBlue);
  EXPECT_EQ(At(4 + 25, 4 + 25), kBluePixel);
  EXPECT_EQ(At(4 + 26, 4 + 26), 0u);
  // No shadow in mode 0; the player's setting for -1.
  Draw(0, 24, 0, kRed, kBlue);
  EXPECT_EQ(At(4 + 25, 4 + 25), 0u);
  FontSettings.shadow = 1;
  Draw(0, 24, -1, kRed, kBlue);
  EXPECT_EQ(At(4 + 25, 4 + 25), kBluePixel);

  // Outline: the picture moves one pixel right and down inside a one-pixel ring.
  Draw(0, 24, 2, kRed, kBlue);
  // The outlined picture fills 5..28 and the ring takes 4 and 29, making 26 pixels a side for a
  // size of 24.
  EXPECT_EQ(At(4, 4), kBluePixel);
  EXPECT_EQ(At(5, 5), kRedPixel);
  EXPECT_EQ(At(4 + 24, 4 + 24), kRedPixel);
  EXPECT_EQ(At(4 + 25, 4 + 25), kBluePixel);
  EXPECT_EQ(At(4 + 26, 4 + 26), 0u);
}

// In a glyph record the picture goes to the first plane and its shadow to the second.
TEST_F(DrawEmojiTest, AGlyphRecordSplitsThePictureFromItsShadow) {
  MojiBuffer buffer;
  CurrentFont.shadow = 1;
  AddPictoGlyph(buffer, 24, 3, 5, -1, 0, 1, nullptr, kBlue);
  CurrentFont = CurrentFontRecord{};
  ASSERT_EQ(buffer.count, 1);
  MojiGlyph* glyph = MojiGlyphAt(buffer, 0);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->x, 3);
  // The width is the 24-pixel picture plus the two-pixel shadow offset. Index 25 * 26 + 25 is
  // therefore the last pixel of the plane, which only the shadow reaches, while pixel 0 belongs to
  // the picture alone.
  EXPECT_EQ(glyph->w, 26);
  EXPECT_EQ(MojiGlyphPlane(glyph)[0], CellColour(1));
  EXPECT_EQ(MojiGlyphPlane(glyph)[25 * 26 + 25], 0u);
  EXPECT_EQ(MojiGlyphShadowPlane(glyph)[0], 0u);
  EXPECT_EQ(MojiGlyphShadowPlane(glyph)[25 * 26 + 25], kBluePixel);
  MemFree(buffer.block);
}

// In text laid out into a bitmap, "＃Ｂ" takes the text colour and "＃Ａ" keeps its own.
TEST_F(DrawEmojiTest, TextReferencesDrawPictographsTintedOrInTheirOwnColours) {
  // The text style below refers to colour 7, so red pixels show that the tint came from this table
  // entry.
  Gameexe.tables.colorTable[7] = {{255, 0, 0}, 255};
  constexpr char kTextB05[] = "\x81\x94\x82\x61\x82\x4F\x82\x54";  // ＃Ｂ０５ -> cell 5 > 3
  constexpr char kTextB01[] = "\x81\x94\x82\x61\x82\x4F\x82\x50";  // ＃Ｂ０１
  constexpr char kTextA01[] = "\x81\x94\x82\x60\x82\x4F\x82\x50";  // ＃Ａ０１
  const auto draw = [&](const char* text) {
    std::fill(plane1_.begin(), plane1_.end(), 0u);
    TextBitmapCall call;
    call.style = {24, 0, 0, 0, 7, -1};
    call.text = text;
    call.plane1 = plane1_.data();
    call.planeWidth = call.planeHeight = kSide;
    call.shadowMode = 0;
    DrawTextToBitmap(call);
    return call.extentWidth;
  };
  EXPECT_EQ(draw(kTextB01), 27);
  EXPECT_EQ(At(0, 0), kRedPixel);
  EXPECT_EQ(At(23, 23), kRedPixel);
  // This names the same cell 1 as the tinted text, so the letter alone accounts for the different
  // colour.
  draw(kTextA01);
  EXPECT_EQ(At(0, 0), CellColour(1));
  EXPECT_EQ(draw(kTextB05), 27);  // beyond the cells: nothing drawn, the place still taken
  EXPECT_EQ(At(0, 0), 0u);
}

}  // namespace
}  // namespace sf
