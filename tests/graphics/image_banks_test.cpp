/*
 * Exercises sizing, copying, cutting, swapping and freeing of image banks, and the round trip that
 * sets them aside for a called scenario and brings them back. The tests work on the real ImageBank
 * array: Fill writes a known pattern, Pixels takes a snapshot, and snapshots from before and after
 * an operation are compared. The fixture also replaces the bank hook with one that logs bank
 * numbers in notedBanks, and compares the number of live memory blocks at both ends of each test.
 */
#include "graphics/image_banks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

std::vector<int> notedBanks;
void RecordNote(int bank) { notedBanks.push_back(bank); }

// Banks on a 640 x 480 screen; every block a test leaves is freed, and the test fails when the
// banks leak one.
class ImageBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    savedEarly = Gameexe.early;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    ImageBankEngine = {RecordNote};
    notedBanks.clear();
    // Read last, so anything the setup itself allocates is already part of the baseline.
    liveBefore = MemReadStats().liveCount;
  }
  void TearDown() override {
    // Banks and their saved copies are freed separately, and both must be gone before the block
    // count is compared.
    BankFreeAll(1);
    BankFreeSavedCopies();
    EXPECT_EQ(MemReadStats().liveCount, liveBefore);
    ResetImageBankHooks();
    Gameexe.early = savedEarly;
  }

  // Gives a bank its own size and a pattern that tells every pixel and bank apart.
  static void Fill(int bank, int width, int height) {
    // Freeing first forces a new block even if the bank already had this size.
    BankFree(bank);
    BankEnsureSize(bank, width, height);
    ASSERT_NE(ImageBank[bank].block.handle, 0u);
    uint32_t* p = ImageBank[bank].Pixels();
    // The top byte is the bank number plus one and the rest is the pixel index, so pixel 7 of bank
    // 4 is 0x05000007. The added one keeps bank 0 from containing a zero pixel, which AllZero
    // relies on.
    for (int i = 0; i < width * height; ++i) p[i] = (bank + 1) * 0x01000000u + i;
  }

  static std::vector<uint32_t> Pixels(int bank) {
    const ImageBankRecord& b = ImageBank[bank];
    // An empty bank yields an empty vector, so empty and filled banks can be compared the same
    // way.
    if (b.block.handle == 0) return {};
    return {b.Pixels(), b.Pixels() + b.width * b.height};
  }

  // Also true for an empty bank, so on its own it does not show that the bank holds pixels.
  static bool AllZero(int bank) {
    for (uint32_t p : Pixels(bank)) {
      if (p != 0) return false;
    }
    return true;
  }

  GameexeEarlyConfig savedEarly;
  int liveBefore = 0;
};

TEST_F(ImageBankTest, SizeRuleByBank) {
  struct Case {
    int bank, width, height, expectWidth, expectHeight;
  };
  const Case cases[] = {
      {0, 100, 100, 640, 480},   // the screen bank is always the screen
      {0, 2000, 10, 640, 480},   //
      {1, 100, 900, 640, 900},   // at least the screen, each side on its own
      {1, 1000, 10, 1000, 480},  //
      {5, 100, 50, 100, 50},     // exactly as asked
      {32, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    BankResizeByRule(c.bank, c.width, c.height);
    EXPECT_EQ(ImageBank[c.bank].width, c.expectWidth) << c.bank << " " << c.width;
    EXPECT_EQ(ImageBank[c.bank].height, c.expectHeight) << c.bank << " " << c.height;
    EXPECT_NE(ImageBank[c.bank].block.handle, 0u);
    EXPECT_TRUE(AllZero(c.bank));
  }
  // Bank numbers outside 0 to 32 must simply be ignored.
  BankResizeByRule(33, 10, 10);
  BankResizeByRule(-1, 10, 10);
}

TEST_F(ImageBankTest, ResizeByRuleClearsEvenAtTheSameSize) {
  Fill(4, 10, 10);
  BankResizeByRule(4, 10, 10);
  EXPECT_TRUE(AllZero(4));
}

TEST_F(ImageBankTest, EnsureSizeKeepsPixelsOnlyAtTheSameSize) {
  Fill(6, 20, 10);
  const std::vector<uint32_t> before = Pixels(6);
  // Fill can itself trigger the hook, so the log is cleared before the calls under test.
  notedBanks.clear();
  BankEnsureSize(6, 20, 10);
  EXPECT_EQ(Pixels(6), before);

  // Both shapes have 200 pixels, so it is the changed sides, not the amount of memory, that
  // discard the old contents. This is the one call that notes the bank.
  BankEnsureSize(6, 10, 20);
  EXPECT_EQ(ImageBank[6].width, 10);
  EXPECT_EQ(ImageBank[6].height, 20);
  EXPECT_TRUE(AllZero(6));
  EXPECT_EQ(notedBanks, std::vector<int>{6});
}

TEST_F(ImageBankTest, SizesWithoutPixelsKeepTheAskedNumbersUnlessTooLarge) {
  struct Case {
    int width, height, expectWidth, expectHeight;
    bool block;
  };
  // At four bytes a pixel, 1 by 2^30 needs exactly 2^32 bytes, which would wrap to zero in 32
  // bits.
  const Case cases[] = {
      {0, 100, 0, 100, false},
      {100, -3, 100, -3, false},
      {kImageBankMaxSide, 1, kImageBankMaxSide, 1, true},
      // Sides whose product would not fit 32 bits allocate nothing and leave no size behind.
      {kImageBankMaxSide + 1, 1, 0, 0, false},
      {70000, 70000, 0, 0, false},
      {1, 1 << 30, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Starting with pixels shows that a size without a block also releases the old one.
    Fill(9, 4, 4);
    BankEnsureSize(9, c.width, c.height);
    EXPECT_EQ(ImageBank[9].block.handle != 0, c.block) << c.width << " x " << c.height;
    EXPECT_EQ(ImageBank[9].width, c.expectWidth) << c.width << " x " << c.height;
    EXPECT_EQ(ImageBank[9].height, c.expectHeight) << c.width << " x " << c.height;
  }
}

TEST_F(ImageBankTest, CopyFromAnEmptyBankGivesTwoZeroScreens) {
  // The empty source is given a cleared screen-sized block as well, not just the destination.
  BankCopy(5, 7);
  for (int bank : {5, 7}) {
    EXPECT_EQ(ImageBank[bank].width, 640);
    EXPECT_EQ(ImageBank[bank].height, 480);
    EXPECT_NE(ImageBank[bank].block.handle, 0u);
    EXPECT_TRUE(AllZero(bank));
  }
}

TEST_F(ImageBankTest, CopyTakesTheSourceSizeWhateverTheRule) {
  Fill(3, 30, 20);
  // Sizing bank 0 by the rule would give 640 x 480, but the copy makes it 30 x 20. The differing
  // data pointers show that the pixels are duplicated, not shared.
  BankCopy(3, 0);
  EXPECT_EQ(ImageBank[0].width, 30);
  EXPECT_EQ(ImageBank[0].height, 20);
  EXPECT_EQ(Pixels(0), Pixels(3));
  EXPECT_NE(ImageBank[0].block.data, ImageBank[3].block.data);
}

TEST_F(ImageBankTest, CopyOntoItselfOrOutOfRangeChangesNothing) {
  Fill(8, 12, 7);
  const std::vector<uint32_t> before = Pixels(8);
  BankCopy(8, 8);
  BankCopy(8, 33);
  BankCopy(-1, 8);
  EXPECT_EQ(Pixels(8), before);
  EXPECT_EQ(ImageBank[8].width, 12);
}

TEST_F(ImageBankTest, CutClampsToTheSource) {
  Fill(2, 640, 480);
  // Sorted, the corners span -10 to 5, which clamps to 0 to 5. Both ends are included, so each
  // side is 6.
  BankCutRect(2, 5, 5, -10, -10, 4);  // corners in either order
  ASSERT_EQ(ImageBank[4].width, 6);
  ASSERT_EQ(ImageBank[4].height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(ImageBank[4].Pixels()[y * 6 + x], ImageBank[2].Pixels()[y * 640 + x]) << x << y;
    }
  }

  // Columns 630 to 700 clamp to 630 to 639 and rows 470 to 500 to 470 to 479, ten each. Index 99
  // is therefore the last pixel, taken from 639, 479.
  BankCutRect(2, 630, 470, 700, 500, 4);
  ASSERT_EQ(ImageBank[4].width, 10);
  ASSERT_EQ(ImageBank[4].height, 10);
  EXPECT_EQ(ImageBank[4].Pixels()[99], ImageBank[2].Pixels()[479 * 640 + 639]);

  // Wholly outside: the destination keeps its old contents.
  const std::vector<uint32_t> before = Pixels(4);
  BankCutRect(2, 700, 0, 800, 10, 4);
  BankCutRect(2, 0, -20, 10, -1, 4);
  EXPECT_EQ(Pixels(4), before);
  EXPECT_EQ(ImageBank[4].width, 10);
}

TEST_F(ImageBankTest, CutIntoItsOwnBankReadsTheOldPixels) {
  Fill(11, 20, 10);
  // Remembered beforehand because the cut replaces the bank it reads from. Columns 4 to 7 and rows
  // 3 to 5 give a 4 x 3 result.
  const uint32_t corner = ImageBank[11].Pixels()[3 * 20 + 4];
  BankCutRect(11, 4, 3, 7, 5, 11);
  ASSERT_EQ(ImageBank[11].width, 4);
  ASSERT_EQ(ImageBank[11].height, 3);
  EXPECT_EQ(ImageBank[11].Pixels()[0], corner);
}

TEST_F(ImageBankTest, SwapNeedsTwoBanksWithPixels) {
  Fill(12, 3, 3);
  const std::vector<uint32_t> twelve = Pixels(12);
  BankSwap(12, 13);  // 13 is empty
  BankSwap(12, 40);
  EXPECT_EQ(Pixels(12), twelve);
  EXPECT_EQ(ImageBank[13].block.handle, 0u);

  Fill(13, 5, 2);
  const std::vector<uint32_t> thirteen = Pixels(13);
  // The sizes travel with the pixels: bank 12 becomes 5 x 2 and bank 13 becomes 3 x 3.
  BankSwap(12, 13);
  EXPECT_EQ(Pixels(12), thirteen);
  EXPECT_EQ(ImageBank[12].width, 5);
  EXPECT_EQ(Pixels(13), twelve);
  EXPECT_EQ(ImageBank[13].height, 3);
}

TEST_F(ImageBankTest, CountUsedLooksAtBanksZeroToFifteen) {
  EXPECT_EQ(BankCountUsed(), 0);
  // Only banks 0 and 15 fall in the counted range; the other three lie above it.
  for (int bank : {0, 15, 16, 31, 32}) Fill(bank, 2, 2);
  EXPECT_EQ(BankCountUsed(), 2);
}

TEST_F(ImageBankTest, InitGivesScreenBanksAndCanKeepBankZero) {
  BankInit(1);
  EXPECT_EQ(ImageBank[0].width, 640);
  EXPECT_EQ(ImageBank[1].height, 480);
  EXPECT_EQ(BankCountUsed(), 2);

  // A marker pixel that has to survive both calls made with argument 0, which leave bank 0 alone
  // while bank 1 is freed and created again.
  ImageBank[0].Pixels()[5] = 0x12345678;
  BankFreeAll(0);
  EXPECT_EQ(ImageBank[1].block.handle, 0u);
  BankInit(0);
  EXPECT_EQ(ImageBank[0].Pixels()[5], 0x12345678u);
  EXPECT_NE(ImageBank[1].block.handle, 0u);
}

TEST_F(ImageBankTest, FreeWorkLeavesScreenAndHighBanks) {
  for (int bank : {0, 1, 2, 15, 16, 31, 32}) Fill(bank, 2, 2);
  // Bank 32 holds the kept screen, so freeing it must also withdraw the mark that says one exists.
  GrpKeepMark = 7;
  BankFreeWork();
  EXPECT_EQ(GrpKeepMark, -1);
  for (int bank : {2, 15, 32}) EXPECT_EQ(ImageBank[bank].block.handle, 0u) << bank;
  for (int bank : {0, 1, 16, 31}) EXPECT_NE(ImageBank[bank].block.handle, 0u) << bank;
  GrpKeepMark = 0;
}

TEST_F(ImageBankTest, ExCallRoundTrip) {
  std::vector<uint32_t> before[kImageBankCount];
  Fill(0, 640, 480);
  Fill(1, 700, 480);
  for (int bank = 2; bank < kImageBankCount; ++bank) {
    if (bank == 9) continue;  // an empty bank must come back empty
    // The width equals the bank number, so a picture restored to the wrong bank shows in its size
    // too.
    Fill(bank, bank, 3);
  }
  for (int bank = 0; bank < kImageBankCount; ++bank) before[bank] = Pixels(bank);

  // Saving treats the banks differently: 0 keeps its picture, 1 becomes a cleared screen, 2 to 15
  // and 32 become empty, and 16 to 31 stay as they are.
  BankSaveAllForExCall();
  EXPECT_EQ(Pixels(0), before[0]);
  EXPECT_EQ(ImageBank[1].width, 640);
  EXPECT_EQ(ImageBank[1].height, 480);
  EXPECT_TRUE(AllZero(1));
  for (int bank : {2, 15, 32}) EXPECT_EQ(ImageBank[bank].block.handle, 0u) << bank;
  for (int bank = 16; bank < 32; ++bank) EXPECT_EQ(Pixels(bank), before[bank]) << bank;

  // The called scenario draws everywhere, exchanges banks and leaves some empty.
  ImageBank[0].Pixels()[0] = 1;
  Fill(1, 10, 10);
  Fill(2, 9, 9);
  Fill(3, 8, 8);
  // Exchanging two banks must not carry their saved copies along: each picture has to return to
  // the bank number it was saved from.
  BankSwap(2, 3);
  Fill(9, 4, 4);
  Fill(20, 7, 7);
  // Banks 16 to 31 are shared with the called scenario, so its change to bank 20 must outlast the
  // restore.
  const std::vector<uint32_t> calleeTwenty = Pixels(20);
  Fill(32, 5, 5);

  BankRestoreAllAfterExCall();
  for (int bank = 0; bank <= 15; ++bank) EXPECT_EQ(Pixels(bank), before[bank]) << bank;
  EXPECT_EQ(Pixels(32), before[32]);
  EXPECT_EQ(ImageBank[1].width, 700);
  EXPECT_EQ(ImageBank[9].block.handle, 0u);
  EXPECT_EQ(Pixels(20), calleeTwenty);
  // No saved block may remain once its bank has been restored.
  for (const ImageBankRecord& b : ImageBank) EXPECT_EQ(b.saved.handle, 0u);
}

TEST_F(ImageBankTest, ExCallReturnGivesEmptyScreenBanksAFreshScreen) {
  // Every bank is empty at this point. After the return, banks 0 and 1 still need a screen to draw
  // on, while bank 2 stays empty.
  BankSaveAllForExCall();
  BankRestoreAllAfterExCall();
  for (int bank : {0, 1}) {
    EXPECT_EQ(ImageBank[bank].width, 640);
    EXPECT_EQ(ImageBank[bank].height, 480);
    EXPECT_TRUE(AllZero(bank));
  }
  EXPECT_EQ(ImageBank[2].block.handle, 0u);
}

}  // namespace
}  // namespace sf
