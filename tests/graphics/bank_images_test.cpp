/*
 * Checks how image files end up in the image banks: the size a bank takes, where the pixels land,
 * which redraw flags are set and what the user is told when a file is missing. Each test writes
 * small g00 or pdt files into a temporary game folder, loads them by bare name and reads the
 * bank's pixels back. Banks, folder tables, load hooks and redraw flags are globals, so the
 * fixture sets them before each test and resets most of them afterwards. Failures show up as
 * message boxes recorded by the headless platform.
 */
#include "graphics/bank_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_image.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_state.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// Blue is the lowest byte and alpha the highest: Bgra(1, 2, 3, 255) is 0xFF030201.
constexpr uint32_t Bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  return b | g << 8 | r << 16 | a << 24;
}

// A game folder with G00 and PDT folders on a 640 x 480 screen, the file-error boxes counted
// afresh, the banks freed afterwards.
class BankImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    LoadKindFolderDefaults();
    StrCopy(BaseFolderTable[0], folder_.Path().c_str(), kPathSize);
    StrCopy(BaseFolderTable[kBaseSlotData], folder_.Path().c_str(), kPathSize);
    // Gives each kind its own number as pack slot, so a mapping left by another test cannot
    // redirect the lookups.
    for (int kind = 0; kind <= kScenePackKind; ++kind) KindPackSlot[kind] = kind;
    PackCloseAll();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    // The early configuration is global; TearDown puts this copy back, so a test may change the
    // screen size freely.
    savedEarly = Gameexe.early;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    ResetImageLoadHooks();
    FullRedrawFlag = Bank0ChangedFlag = 0;
  }
  void TearDown() override {
    BankFreeAll(1);
    PackCloseAll();
    FileErrorBoxCount = 0;
    ResetImageLoadHooks();
    Gameexe.early = savedEarly;
    FullRedrawFlag = Bank0ChangedFlag = 0;
  }

  // The texts of the message boxes recorded so far, in order and still in Shift-JIS, so they
  // compare byte for byte with the escaped literals.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& box : platform::headless::MessageBoxes()) texts.push_back(box.textSjis);
    return texts;
  }

  // A type-0 g00 of one colour.
  void AddPlainG00(const char* name, int width, int height, uint32_t colour) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
    folder_.AddFile(std::string("G00/") + name + ".g00", test::G00Type0File(width, height, pixels));
  }

  // Members are built before SetUp runs, in this order, so the folder already has its path when
  // SetUp enters it in the folder tables.
  test::HeadlessSession session_;
  test::GameFolder folder_;
  GameexeEarlyConfig savedEarly;
};

TEST_F(BankImageTest, ASmallImageLandsTopLeftOnTheScreenBank) {
  AddPlainG00("small", 320, 240, Bgra(1, 2, 3, 255));
  BankLoadImage(0, "small", -1);
  const ImageBankRecord& b = ImageBank[0];
  ASSERT_EQ(b.width, 640);
  ASSERT_EQ(b.height, 480);
  // The image covers columns 0 to 319 and rows 0 to 239 of the 640 x 480 bank. The checks take its
  // first and last pixel, then the pixel just right of the last one and the first pixel of the row
  // below, which stay 0.
  EXPECT_EQ(b.Pixels()[0], Bgra(1, 2, 3, 255));
  EXPECT_EQ(b.Pixels()[239 * 640 + 319], Bgra(1, 2, 3, 255));
  EXPECT_EQ(b.Pixels()[239 * 640 + 320], 0u);
  EXPECT_EQ(b.Pixels()[240 * 640], 0u);
  EXPECT_EQ(FullRedrawFlag, 1);
  EXPECT_EQ(Bank0ChangedFlag, 1);
}

TEST_F(BankImageTest, ALargeImageGrowsBankOneAndSizesOtherBanksExactly) {
  // Larger than the 640 x 480 screen in both directions, so a bank kept at screen size would fail
  // the width check.
  AddPlainG00("large", 1024, 768, Bgra(9, 8, 7, 255));
  for (int bank : {1, 5}) {
    BankLoadImage(bank, "large.png", -1);  // any extension is replaced
    const ImageBankRecord& b = ImageBank[bank];
    ASSERT_EQ(b.width, 1024) << bank;
    ASSERT_EQ(b.height, 768) << bank;
    EXPECT_EQ(b.Pixels()[767 * 1024 + 1023], Bgra(9, 8, 7, 255)) << bank;
  }
  EXPECT_EQ(FullRedrawFlag, 0);
}

TEST_F(BankImageTest, BanksOutsideTheRangeLoadNothing) {
  AddPlainG00("small", 4, 4, Bgra(1, 2, 3, 255));
  // Static, so that the lambda below can count without a capture; it therefore has to be zeroed by
  // hand.
  static int marks;
  marks = 0;
  ImageLoadEngine.cgAutoMarkOn = [] { return true; };
  ImageLoadEngine.cgMarkSeen = [](const char*) { ++marks; };
  // Each call would leave a trace if the bank number were not checked first: "small" exists and
  // would be marked as seen, "gone" does not exist and would raise a box. The load into bank 2
  // then shows that the hooks do work.
  BankLoadImage(33, "small", -1);
  BankLoadImage(-1, "gone", -1);
  EXPECT_EQ(marks, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(FullRedrawFlag + Bank0ChangedFlag, 0);
  BankLoadImage(2, "small", -1);
  EXPECT_EQ(marks, 1);
}

TEST_F(BankImageTest, MissingImagesAreReportedByTheirBareName) {
  BankLoadImage(4, "bg01", -1);
  // A writable array, so that a change made in place to the caller's name would be noticed.
  char name[] = "bg\\sky.g00";
  ReportImageFileError(name, kImageFileG00Unreadable);
  ReportImageFileError("bg02.pdt", kImageFilePdtUnreadable);
  EXPECT_STREQ(name, "bg\\sky.g00");  // the caller's name keeps its extension
  // A name found as neither kind is reported with ".g00 ( pdt )" appended, while an unreadable
  // file is reported with its own extension. A folder in the name is kept.
  const std::vector<std::string> expected = {
      "bg01.g00 ( pdt ) \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42",
      "bg\\sky.g00 \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42",
      "bg02.pdt \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42"};
  EXPECT_EQ(Boxes(), expected);
  EXPECT_EQ(ImageBank[4].block.handle, 0u);
}

TEST_F(BankImageTest, APartsImageIsComposedWithItsAlpha) {
  const std::vector<uint32_t> chunk = {Bgra(1, 1, 1, 10), Bgra(2, 2, 2, 20)};
  // The corners are inclusive: the first region covers columns 0 and 1, the second columns 2 and
  // 3. The second part's chunk starts at x 1 inside its region, so it lands in column 2 + 1 = 3,
  // and column 2, covered by no chunk, stays 0.
  const G00Region regions[] = {{0, 0, 1, 0, 0, 0}, {2, 0, 3, 0, 0, 0}};
  folder_.AddFile(
      "G00/parts.g00",
      test::G00Type2File(
          4, 1, regions,
          test::OffsetTableBytes({test::ChipPartBytes({{0, 0, 1, 2, 1, chunk}}),
                                  test::ChipPartBytes({{1, 0, 1, 1, 1, {Bgra(3, 3, 3, 30)}}})})));
  BankLoadImage(3, "parts", -1);
  const ImageBankRecord& b = ImageBank[3];
  ASSERT_EQ(b.width, 4);
  ASSERT_EQ(b.height, 1);
  EXPECT_EQ(std::vector<uint32_t>(b.Pixels(), b.Pixels() + 4),
            (std::vector<uint32_t>{chunk[0], chunk[1], 0, Bgra(3, 3, 3, 30)}));
}

TEST_F(BankImageTest, InfoGivesTypeAndSizeOfG00AndPdt) {
  // The size of a parts image comes from its cells, not from the 1 x 1 in the file. Cells of 32 x
  // 32 fit three times into a width of 100, so five cells take two rows: 96 x 64.
  Gameexe.early.screenWidth = 100;
  const G00Region cell{0, 0, 31, 31, 0, 0};
  const std::vector<G00Region> cells(5, cell);
  folder_.AddFile(
      "G00/cells.g00",
      test::G00Type2File(1, 1, cells, test::OffsetTableBytes(std::vector<test::Bytes>(5))));
  const std::vector<uint8_t> image =
      test::Pdt10PixelStream(std::vector<uint32_t>(6, Bgra(1, 2, 3, 255)));
  folder_.AddFile("PDT/plain.pdt", test::Pdt10File(3, 2, image));
  // Starting at -1 shows that the failed call below really writes zeros.
  int type = -1, width = -1, height = -1;
  EXPECT_EQ(ImageFileGetInfo("cells", &type, &width, &height), 1);
  EXPECT_EQ((std::vector<int>{type, width, height}), (std::vector<int>{2, 96, 64}));
  EXPECT_EQ(ImageFileGetInfo("plain", &type, &width, &height), 1);
  EXPECT_EQ((std::vector<int>{type, width, height}), (std::vector<int>{0, 3, 2}));
  EXPECT_EQ(ImageFileGetInfo("gone", &type, &width, &height), 0);
  EXPECT_EQ((std::vector<int>{type, width, height}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(BankImageTest, PdtImagesLoadWhenNoG00Exists) {
  const std::vector<uint8_t> image =
      test::Pdt10PixelStream(std::vector<uint32_t>(6, Bgra(1, 2, 3, 255)));
  folder_.AddFile("PDT/plain.pdt", test::Pdt10File(3, 2, image));
  BankLoadImage(6, "plain", -1);
  ASSERT_EQ(ImageBank[6].width, 3);
  EXPECT_EQ(ImageBank[6].Pixels()[5], Bgra(1, 2, 3, 255));
}

TEST_F(BankImageTest, RectangleLoadsCopyThroughScratchBankTwentyEight) {
  std::vector<uint32_t> pixels(8 * 8);
  // Blue holds the pixel's index, y * 8 + x, so a copied pixel tells where it came from.
  for (int i = 0; i < 64; ++i) pixels[i] = Bgra(i, 0, 0, 255);
  folder_.AddFile("G00/grid.g00", test::G00Type0File(8, 8, pixels));
  BankEnsureSize(7, 10, 10);
  // Copies the inclusive rectangle (2, 3) to (4, 4) to (5, 6), so it ends at (7, 7). Source pixel
  // (2, 3) has index 26 and (4, 4) has index 36; (8, 8) lies just outside and stays 0.
  BankLoadImageRect("grid", 7, 2, 3, 4, 4, 5, 6, 255, 0, -1);
  EXPECT_EQ(ImageBank[7].Pixels()[6 * 10 + 5], Bgra(3 * 8 + 2, 0, 0, 255));
  EXPECT_EQ(ImageBank[7].Pixels()[7 * 10 + 7], Bgra(4 * 8 + 4, 0, 0, 255));
  EXPECT_EQ(ImageBank[7].Pixels()[8 * 10 + 8], 0u);
  // The scratch bank is released after the copy, so it holds no image between loads.
  EXPECT_EQ(ImageBank[kBankCutScratch].block.handle, 0u);
  EXPECT_EQ(ImageBank[kBankCutScratch].width, 0);

  // A failed load copies nothing, not the zero screen an empty bank would become.
  BankLoadImageRect("gone", 7, 0, 0, 9, 9, 0, 0, 255, 0, -1);
  EXPECT_EQ(ImageBank[7].Pixels()[6 * 10 + 5], Bgra(3 * 8 + 2, 0, 0, 255));
  EXPECT_EQ(ImageBank[kBankCutScratch].block.handle, 0u);
}

}  // namespace
}  // namespace sf
