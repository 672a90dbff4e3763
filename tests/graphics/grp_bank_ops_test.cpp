/*
 * Tests the bank operations: copy, exchange, fill, pixel access, allocation, rotation, numbers,
 * text and save thumbnails. Each test fills global image banks with known or seeded pixels, runs
 * one operation and compares the result with values worked out by hand or by a plain loop.
 * Operations on bank 0, the screen, must also set Bank0ChangedFlag and mark the redraw map, which
 * Marked() turns into rectangles. Text, number and save services are replaced by fakes that record
 * their arguments. The fixture compares the count of live memory blocks before and after, so a
 * block left behind fails the test.
 */
#include "graphics/grp_bank_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_state.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

// Blue is the lowest byte, which is why the tests read it with & 0xFF.
constexpr uint32_t Bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  return b | g << 8 | r << 16 | a << 24;
}

// Banks and a redraw map on a 640 x 480 screen; every block a test leaves is freed, and the test
// fails when the operations leak one.
class GrpBankOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    savedEarly = Gameexe.early;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    // Read after the blend tables are ensured, so that blocks they may keep do not count, and
    // before the redraw map is created. All that is allocated from here on has to be gone when
    // TearDown compares.
    liveBefore = MemReadStats().liveCount;
    RedrawMapCreate(640, 480);
    Bank0ChangedFlag = 0;
    FullRedrawFlag = 0;
  }
  // The order matters: hooks, banks, masks, the map and the rectangle list are released first and
  // the live count is compared after them. Anything new that a test allocates must be freed above
  // that check.
  void TearDown() override {
    ResetGrpBankOpsHooks();
    BankFreeAll(1);
    for (MaskSlotRecord& m : MaskBank) {
      // Runs over every mask slot, so most calls get an empty block. Clearing the record
      // afterwards also drops the width and height, which the next test would otherwise see.
      MemFree(m.block);
      m = {};
    }
    RedrawMapFree();
    MemFree(RedrawRectList.block);
    RedrawRectList = {};
    EXPECT_EQ(MemReadStats().liveCount, liveBefore);
    Gameexe.early = savedEarly;
    Bank0ChangedFlag = 0;
    FullRedrawFlag = 0;
  }

  // Frees the bank first, so no earlier size or content survives. The same seed gives the same
  // pixels, which lets a test refill a bank with an identical picture. Several tests use it only
  // to get a 1 x 1 bank and then overwrite the pixel.
  static void FillRandom(int bank, int width, int height, unsigned seed) {
    BankFree(bank);
    BankEnsureSize(bank, width, height);
    std::mt19937 rng(seed);
    uint32_t* p = ImageBank[bank].Pixels();
    for (int i = 0; i < width * height; ++i) p[i] = rng();
  }

  // Returns a copy, so a result taken before an operation can be compared with the bank after it.
  // A bank without a block gives an empty vector.
  static std::vector<uint32_t> Pixels(int bank) {
    const ImageBankRecord& b = ImageBank[bank];
    if (b.block.handle == 0) return {};
    return {b.Pixels(), b.Pixels() + b.width * b.height};
  }

  // The merged redraw rectangles of what was marked.
  static std::vector<RedrawRect> Marked() {
    // The list of an earlier call is dropped and a new one built. Building uses up the marks, so a
    // second call returns only what was marked since the first.
    MemFree(RedrawRectList.block);
    RedrawRectList = {};
    RedrawBuildRectList();
    if (RedrawRectList.block.handle == 0) return {};
    return {RedrawRectList.Items(), RedrawRectList.Items() + RedrawRectList.count};
  }

  GameexeEarlyConfig savedEarly;
  int liveBefore = 0;
};

TEST_F(GrpBankOpsTest, OverlappingCopyInOneBankReadsThePixelsAsTheyWere) {
  constexpr int kW = 64, kH = 48;
  // Added to (10, 10) to place the copy. As the source starts at (-4, 10), the picture moves
  // vertically by o[1], up or down, and to the right by 14 + o[0]. Both row orders are therefore
  // put to the test.
  const int offsets[][2] = {{-5, -5}, {5, -5}, {-5, 5},  {5, 5},   {0, 7},  {7, 0},
                            {-7, 0},  {0, -7}, {-9, -9}, {19, 19}, {-3, 12}};
  for (const auto& o : offsets) {
    FillRandom(3, kW, kH, 7);
    const std::vector<uint32_t> before = Pixels(3);
    // The source rectangle reaches past the bank's left edge, so the cut is clamped too.
    const int sx1 = -4, sy1 = 10, sx2 = 29, sy2 = 29;
    const int dx = 10 + o[0], dy = 10 + o[1];
    // Rectangle corners are inclusive, and the mask slot -1 means no mask.
    GrpCopy(sx1, sy1, sx2, sy2, 3, dx, dy, 3, -1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 255);

    std::vector<uint32_t> expected = before;
    for (int y = sy1; y <= sy2; ++y) {
      // The source is cut at x = 0, but the target still counts from sx1. With dx = 5, source
      // column 0 lands on 5 + 4 = 9, not on 5.
      for (int x = std::max(sx1, 0); x <= sx2; ++x) {
        const int tx = dx + (x - sx1), ty = dy + (y - sy1);
        // Reads from the untouched snapshot, so the expected picture cannot depend on the order in
        // which overlapping pixels are visited.
        if (tx >= 0 && tx < kW && ty >= 0 && ty < kH) expected[ty * kW + tx] = before[y * kW + x];
      }
    }
    EXPECT_EQ(Pixels(3), expected) << o[0] << "," << o[1];
    // An overlapping copy may go through the scratch bank, which must hold no block afterwards.
    EXPECT_EQ(ImageBank[kBankCopyScratch].block.handle, 0u);
  }
}

TEST_F(GrpBankOpsTest, CopiesFromOrToFarOutPlacesDrawNothing) {
  // Values only a damaged save or scene holds: the copy's end points would pass 32 bits.
  struct Case {
    // Each case passes the 32-bit limit 2147483647 at another place: the first has a width of
    // 2147484001, the second ends at x = 2147484000 and the third at y = 2147483650. Wrapped sums
    // could turn negative and pass a plain range check.
    int sx1, sx2, dx, dy;
  } cases[] = {{-2147483000, 1000, 0, 0}, {0, 1000, 2147483000, 0}, {0, 10, 0, 2147483640}};
  for (const Case& c : cases) {
    FillRandom(4, 16, 16, 1);
    FillRandom(5, 16, 16, 2);
    const std::vector<uint32_t> before = Pixels(5);
    GrpCopy(c.sx1, 0, c.sx2, 10, 4, c.dx, c.dy, 5, -1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 255);
    EXPECT_EQ(Pixels(5), before) << c.sx1 << " " << c.dx << " " << c.dy;
  }
}

TEST_F(GrpBankOpsTest, CopyTypesPickTheBlendModeAndSourceAlpha) {
  // Blue byte after copying (100, 100, 100, 128) over (50, 50, 50, 255).
  const int expectedBlue[kGrpCopyTypeCount] = {100, 75, -1, 150, 100, 0, 0};
  for (int type = 0; type < kGrpCopyTypeCount; ++type) {
    FillRandom(4, 1, 1, 0);
    FillRandom(5, 1, 1, 0);
    ImageBank[4].Pixels()[0] = Bgra(100, 100, 100, 128);
    ImageBank[5].Pixels()[0] = Bgra(50, 50, 50, 255);
    GrpCopy(0, 0, 0, 0, 4, 0, 0, 5, -1, 0, 8, 0, 0, 0, type, 0, 0, 0, 0, 255);
    const uint32_t blue = ImageBank[5].Pixels()[0] & 0xFF;
    if (expectedBlue[type] >= 0) {
      EXPECT_EQ(blue, static_cast<uint32_t>(expectedBlue[type])) << type;
    } else {
      EXPECT_NE(blue, 50u) << type;  // onto the destination's own alpha: it changes
    }
  }
}

TEST_F(GrpBankOpsTest, MaskShiftAndOffsetInKernelTerms) {
  struct Case {
    int shift, offset, kernelShift, kernelOffset;
  };
  // The kernel shift is 8 minus the given shift, which is first held to 0 to 8, so 12 counts as 8
  // and -3 as 0. The offset is held to -255 to 255. At kernel shift 8 the low end becomes -255 *
  // 256 = -65280 while the high end stays 255, and an offset of 0 lies midway: (-65280 + 255) / 2
  // = -32512.5, given as -32513.
  const Case cases[] = {
      {8, 0, 0, 0},     {8, -255, 0, -255}, {8, 255, 0, 255},    {0, -255, 8, -65280},
      {0, 255, 8, 255}, {0, 0, 8, -32513},  {12, -900, 0, -255}, {-3, 900, 8, 255},
  };
  for (const Case& c : cases) {
    // Start values that no case expects, so an output left unwritten would fail.
    int32_t shift = -1, offset = -1;
    GrpConvertMaskShift(c.shift, c.offset, &shift, &offset);
    EXPECT_EQ(shift, c.kernelShift) << c.shift << " " << c.offset;
    EXPECT_EQ(offset, c.kernelOffset) << c.shift << " " << c.offset;
  }
}

TEST_F(GrpBankOpsTest, MaskOffsetHidesOrIgnoresTheMask) {
  MemAlloc(MaskBank[2].block, 4, "MASK");
  MaskBank[2].width = 2;
  MaskBank[2].height = 2;
  // Only the first of the four mask bytes is set, because the copies below cover just pixel (0,
  // 0).
  MaskBank[2].block.As<uint8_t>()[0] = 64;
  struct Case {
    int offset;
    uint32_t blue;
  };
  // The offset is added to the mask byte 64 and the sum held to 0 to 255. With -255 nothing is
  // drawn and 50 stays. With 255 the mask is full and gives 100. With 0 the blend is 50 + 50 * 64
  // / 255 = 62.
  for (const Case& c : {Case{-255, 50}, Case{255, 100}, Case{0, 50 + 50 * 64 / 255}}) {
    FillRandom(4, 1, 1, 0);
    FillRandom(5, 1, 1, 0);
    ImageBank[4].Pixels()[0] = Bgra(100, 100, 100, 255);
    ImageBank[5].Pixels()[0] = Bgra(50, 50, 50, 255);
    GrpCopy(0, 0, 0, 0, 4, 0, 0, 5, 2, 0, 8, 0, 0, c.offset, 0, 0, 0, 0, 0, 255);
    EXPECT_EQ(ImageBank[5].Pixels()[0] & 0xFF, c.blue) << c.offset;
  }
}

TEST_F(GrpBankOpsTest, CopiesIntoBankZeroMarkTheScreen) {
  FillRandom(6, 40, 40, 3);
  GrpCopy(0, 0, 15, 7, 6, 100, 200, 0, -1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 255);
  EXPECT_EQ(Bank0ChangedFlag, 1);
  // The copy covers x 100 to 115 and y 200 to 207. Marks are kept in cells of 8 pixels, so x
  // widens to 96 to 119, while y already lies on cell borders.
  EXPECT_EQ(Marked(), (std::vector<RedrawRect>{{96, 200, 119, 207}}));
  EXPECT_EQ(ImageBank[0].width, 640);  // the empty screen bank was made screen-sized

  // A destination wholly off the bank draws and marks nothing.
  Bank0ChangedFlag = 0;
  GrpCopy(0, 0, 0, 0, 6, -1, -1, 0, -1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 255);
  // Bank numbers end at 32, so this copy has no destination.
  GrpCopy(0, 0, 0, 0, 6, 0, 0, 33, -1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 255);
  EXPECT_EQ(Bank0ChangedFlag, 0);
  EXPECT_TRUE(Marked().empty());
}

TEST_F(GrpBankOpsTest, ExchangeSwapsWholeImagesAndCopiesParts) {
  FillRandom(7, 640, 480, 1);
  FillRandom(8, 640, 480, 2);
  const void* blockOf7 = ImageBank[7].block.data;
  GrpExchange(0, 0, 639, 479, 7, 0, 0, 8);
  // The pixel block itself has moved to bank 8: two whole images of equal size trade blocks
  // without copying a pixel.
  EXPECT_EQ(ImageBank[8].block.data, blockOf7);

  FillRandom(9, 10, 10, 3);
  FillRandom(10, 10, 10, 4);
  const std::vector<uint32_t> nine = Pixels(9), ten = Pixels(10);
  const void* blockOf9 = ImageBank[9].block.data;
  // A part of the image cannot trade blocks, so its pixels are swapped and both banks keep their
  // own block. The 3 x 2 rectangle at (2, 2) meets the one at (5, 6), so its far corner (4, 3)
  // pairs with (7, 7).
  GrpExchange(2, 2, 4, 3, 9, 5, 6, 10);
  EXPECT_EQ(ImageBank[9].block.data, blockOf9);
  EXPECT_EQ(ImageBank[9].Pixels()[2 * 10 + 2], ten[6 * 10 + 5]);
  EXPECT_EQ(ImageBank[10].Pixels()[7 * 10 + 7], nine[3 * 10 + 4]);
  EXPECT_EQ(ImageBank[9].Pixels()[0], nine[0]);
}

TEST_F(GrpBankOpsTest, FillKindTwoOnlyMarks) {
  // Kind 2 leaves the colour arguments unused. Bank 0 is still made at screen size, all zero, and
  // the area 10 to 20 is marked as the cells 8 to 23.
  GrpFill(-1, 10, 10, 20, 20, 0, 0, 0, 0, 0, 2, 255, 255, 255, 255, 8);
  EXPECT_EQ(Pixels(0), std::vector<uint32_t>(640 * 480, 0));
  EXPECT_EQ(Bank0ChangedFlag, 1);
  EXPECT_EQ(Marked(), (std::vector<RedrawRect>{{8, 8, 23, 23}}));

  // The corners come in reverse order here, and both corner pixels must still be filled. The
  // colour is given as red, green, blue, so 1, 2, 3 is stored as Bgra(3, 2, 1, 255).
  GrpFill(-1, 12, 11, 10, 10, 0, 0, 0, 0, 0, 1, 1, 2, 3, 255, 8);
  EXPECT_EQ(ImageBank[0].Pixels()[10 * 640 + 10], Bgra(3, 2, 1, 255));
  EXPECT_EQ(ImageBank[0].Pixels()[11 * 640 + 12], Bgra(3, 2, 1, 255));
}

TEST_F(GrpBankOpsTest, PixelsAreSetAndReadWithinTheBank) {
  // Bank 11 does not exist yet; setting a pixel makes it at screen size. That is why x = 640 and y
  // = 480 are the first places outside it below.
  GrpPixelSet(11, 3, 4, 10, 20, 30, 40);
  int r, g, b, a;
  GrpPixelGet(11, 3, 4, &r, &g, &b, &a);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{10, 20, 30, 40}));
  for (const auto& at : {std::pair{-1, 0}, std::pair{640, 0}, std::pair{0, 480}}) {
    // The four outputs are written for a place outside the bank too, as zeros, so a caller never
    // sees values left from an earlier read.
    GrpPixelGet(11, at.first, at.second, &r, &g, &b, &a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 0, 0, 0}));
  }
  GrpPixelGet(12, 0, 0, &r, &g, &b, &a);
  EXPECT_EQ(ImageBank[12].block.handle, 0u);  // reading never makes a bank
}

TEST_F(GrpBankOpsTest, BankAllocSizes) {
  struct Case {
    int bank, width, height, expectWidth, expectHeight;
    bool block;
  };
  // The cases run in order on the same bank 7, so an empty or negative size must also drop the
  // block of the case before. Eight screen heights, 3840, are accepted, while nine screen widths
  // fall back to 640. Banks 0 and 1 ignore the size asked for and take that of the screen.
  const Case cases[] = {
      {7, 100, 0, 0, 0, false}, {7, 640 * 9, 50, 640, 50, true}, {7, 100, 480 * 8, 100, 3840, true},
      {7, -5, 10, 0, 0, false}, {1, 10, 10, 640, 480, true},     {0, 10, 10, 640, 480, true},
  };
  for (const Case& c : cases) {
    GrpBankAlloc(c.bank, c.width, c.height);
    EXPECT_EQ(ImageBank[c.bank].block.handle != 0, c.block) << c.width << "x" << c.height;
    EXPECT_EQ(ImageBank[c.bank].width, c.expectWidth) << c.width << "x" << c.height;
    EXPECT_EQ(ImageBank[c.bank].height, c.expectHeight) << c.width << "x" << c.height;
  }
  // Bank 1 cannot be freed away: it still has a block of screen size after the call.
  GrpBankFree(1);
  EXPECT_EQ(ImageBank[1].width, 640);
  EXPECT_NE(ImageBank[1].block.handle, 0u);
}

TEST_F(GrpBankOpsTest, BankToBankTakesTheRectangleAtScreenSize) {
  FillRandom(13, 640, 480, 5);
  const std::vector<uint32_t> source = Pixels(13);
  GrpBankBank(13, 100, 50, 199, 149, 14, 0);
  ASSERT_EQ(ImageBank[14].width, 640);
  ASSERT_EQ(ImageBank[14].height, 480);
  EXPECT_EQ(ImageBank[14].Pixels()[0], source[50 * 640 + 100]);
  EXPECT_EQ(ImageBank[14].Pixels()[99 * 640 + 99], source[149 * 640 + 199]);
  // The copy does not stop at the second corner (199, 149). It runs to the end of the source, so
  // (639, 479) lands on (639 - 100, 479 - 50) = (539, 429).
  EXPECT_EQ(ImageBank[14].Pixels()[429 * 640 + 539], source[479 * 640 + 639]);
  EXPECT_EQ(ImageBank[14].Pixels()[430 * 640], 0u);  // beyond the source

  // Onto itself, whole: the bank keeps its pixels.
  GrpBankBank(13, 0, 0, 0, 0, 13, 1);
  EXPECT_EQ(Pixels(13), source);
}

TEST_F(GrpBankOpsTest, RotateCopyCentreCodes) {
  FillRandom(15, 20, 20, 6);
  int x1, y1, x2, y2;
  // -9991 and -9992 are codes, not coordinates. Within the area 0 to 639 by 0 to 479, the first
  // gives the middle, 639 / 2 = 319, and the second the far edge, 479. The last argument 1 asks
  // for the computed positions without drawing.
  GrpRotateCopy(15, 0, 0, 9, 9, 0, 0, 16, -9991, -9992, 0, 0, 639, 479, 0, 100, 100, 255, 0, &x1,
                &y1, &x2, &y2, 1);
  EXPECT_EQ(x1, 319);
  EXPECT_EQ(y1, 479);
  EXPECT_EQ(Pixels(16), std::vector<uint32_t>(640 * 480, 0));  // compute only
}

TEST_F(GrpBankOpsTest, InvalidateTakesBothForms) {
  // With a last argument of 1 the numbers are place and size: 16 x 8 at (8, 8) ends at (23, 15).
  // With 0 they are two corners, accepted in either order, so both calls mark the same cells.
  GrpInvalidateRect(8, 8, 16, 8, 1);
  EXPECT_EQ(Marked(), (std::vector<RedrawRect>{{8, 8, 23, 15}}));
  GrpInvalidateRect(23, 15, 8, 8, 0);
  EXPECT_EQ(Marked(), (std::vector<RedrawRect>{{8, 8, 23, 15}}));
  EXPECT_EQ(Bank0ChangedFlag, 1);
}

// Recording fakes of the text and save services.
struct TextCalls {
  int convertArgs[5];               // width, value, zero padding, sign mode, sign beside
  std::vector<std::uint8_t> codes;  // what the conversion gives; empty: it fails
  // Bold, size, shadow, antialias and scaled, in that order.
  int fontArgs[5];
  struct Glyph {
    int code, x, y;
    GlyphColourRecord colour;
    bool shadow;
    GlyphColourRecord shadowColour;
  };
  std::vector<Glyph> glyphs;
} textCalls;

// Ignores the value and hands out the codes the test has prepared, so a test decides which cells
// are drawn. The arguments are kept for comparison.
int FakeDigits(int width, int value, int zeroPad, int signMode, int signBeside, int* count,
               std::uint8_t* codes, int capacity) {
  const int args[5] = {width, value, zeroPad, signMode, signBeside};
  std::memcpy(textCalls.convertArgs, args, sizeof args);
  *count = 0;
  // Fails with a count of 0 when no codes are prepared, or when they would not leave at least one
  // place free in the caller's buffer.
  if (textCalls.codes.empty() || static_cast<int>(textCalls.codes.size()) >= capacity) return 0;
  *count = static_cast<int>(textCalls.codes.size());
  std::memcpy(codes, textCalls.codes.data(), textCalls.codes.size());
  return 1;
}
void FakeFont(int bold, int size, int shadow, int antialias, int scaled) {
  const int args[5] = {bold, size, shadow, antialias, scaled};
  std::memcpy(textCalls.fontArgs, args, sizeof args);
}
// Draws nothing and records each glyph. The colour bytes are copied, so the record does not depend
// on the caller's buffers. The two checks hold for each glyph of each text test: no second plane
// and no split.
int FakeGlyph(std::uint32_t*, std::uint32_t* plane2, int, int, int code, int x, int y,
              const std::uint8_t* colour, const std::uint8_t* shadow, const std::uint8_t*,
              const std::uint8_t*, int split) {
  EXPECT_EQ(plane2, nullptr);
  EXPECT_EQ(split, 0);
  const auto rgb = [](const std::uint8_t* c) { return GlyphColourRecord{c[0], c[1], c[2], 0}; };
  textCalls.glyphs.push_back({code, x, y, rgb(colour), shadow != nullptr,
                              shadow != nullptr ? rgb(shadow) : GlyphColourRecord{}});
  return 0;
}

// Adds the recording fakes to the bank fixture. It needs no TearDown of its own, since the base
// class resets the hooks.
class GrpTextOpsTest : public GrpBankOpsTest {
 protected:
  void SetUp() override {
    GrpBankOpsTest::SetUp();
    // The record is global, so glyphs and codes of an earlier test would otherwise carry over.
    textCalls = {};
    GrpBankOpsEngine.convertNumberToDigits = FakeDigits;
    GrpBankOpsEngine.setTextFont = FakeFont;
    GrpBankOpsEngine.drawGlyph = FakeGlyph;
  }
};

TEST_F(GrpTextOpsTest, NumberDrawingCopiesEachCellAndMovesOnOverBlanks) {
  // Bank 2 holds the cells of codes 0 to 12 side by side, 8 x 8 each, in colour k + 1.
  BankEnsureSize(2, 13 * 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 13 * 8; ++x)
      ImageBank[2].Pixels()[y * 13 * 8 + x] = Bgra(x / 8 + 1, 0, 0, 255);
  BankEnsureSize(3, 200, 100);
  textCalls.codes = {kDigitBlank, 1, kDigitMinus, kDigitZeroSign};
  // Each place moves on by (10, 1) from (100, 50), so place k starts at (100 + 10k, 50 + k). The
  // second code, 1, takes the cell of colour 2 and fills (110, 51) to (117, 58). Cells are 8 wide
  // but 10 apart, so x = 118 stays empty.
  GrpDrawNumber(-1, 3, 0, 0, 0, 0, 8, 8, 8, 0, 2, 100, 50, 10, 1, 3, 255, 0);
  const std::vector<uint32_t> bank3 = Pixels(3);
  const auto at = [&](int x, int y) { return bank3[y * 200 + x]; };
  EXPECT_EQ(at(100, 50), 0u);                  // the blank place draws nothing ...
  EXPECT_EQ(at(110, 51), Bgra(2, 0, 0, 255));  // ... but the next place still moves on
  EXPECT_EQ(at(117, 58), Bgra(2, 0, 0, 255));
  EXPECT_EQ(at(118, 51), 0u);
  EXPECT_EQ(at(120, 52), Bgra(11, 0, 0, 255));
  EXPECT_EQ(at(130, 53), Bgra(13, 0, 0, 255));

  // Sign forms: the conversion's sign mode and sign-beside flag.
  const int forms[][3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 1, 1},
                          {4, 2, 1}, {5, 0, 0}, {-1, 0, 0}};
  for (const auto& form : forms) {
    GrpDrawNumber(42, 4, 1, form[0], 0, 0, 8, 8, 8, 0, 2, 0, 0, 10, 0, 3, 255, 0);
    const int expected[5] = {4, 42, 1, form[1], form[2]};
    EXPECT_TRUE(std::equal(expected, expected + 5, textCalls.convertArgs)) << "form " << form[0];
  }

  // A failed conversion and a negative source bank draw nothing.
  const std::vector<uint32_t> before = Pixels(3);
  textCalls.codes.clear();
  GrpDrawNumber(5, 0, 0, 0, 0, 0, 8, 8, 8, 0, 2, 0, 0, 10, 0, 3, 255, 0);
  textCalls.codes = {5};
  GrpDrawNumber(5, 1, 0, 0, 0, 0, 8, 8, 8, 0, -1, 0, 0, 10, 0, 3, 255, 0);
  EXPECT_EQ(Pixels(3), before);
}

TEST_F(GrpTextOpsTest, TextAdvancesHalfTheSizeForOneByteAndTheSizeForTwo) {
  int x = 10, y = 20;
  // At size 24 the one-byte A moves x by 12 and the two-byte character by 24. Colour parts are
  // held to 0 to 255, so 300, 128, -5 arrive as 255, 128, 0.
  GrpDrawText("A\x82\xA0", 0, &x, &y, 24, 300, 128, -5, 255, 1, 2, 3, 4, 1);
  EXPECT_EQ(x, 10 + 12 + 24);
  EXPECT_EQ(y, 20);
  const int font[5] = {-1, 24, 1, 2, 1};
  EXPECT_TRUE(std::equal(font, font + 5, textCalls.fontArgs));
  ASSERT_EQ(textCalls.glyphs.size(), 2u);
  EXPECT_EQ(textCalls.glyphs[0].code, 'A');
  EXPECT_EQ(textCalls.glyphs[0].x, 10);
  EXPECT_EQ(textCalls.glyphs[1].code, 0x82A0);
  EXPECT_EQ(textCalls.glyphs[1].x, 22);
  EXPECT_EQ(textCalls.glyphs[1].y, 20);
  const GlyphColourRecord colour = textCalls.glyphs[0].colour;
  EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}),
            (std::vector<int>{255, 128, 0}));
  ASSERT_TRUE(textCalls.glyphs[0].shadow);
  EXPECT_EQ(textCalls.glyphs[0].shadowColour.blue, 3);
  EXPECT_EQ(Bank0ChangedFlag, 1);
  // The right edge 70 is the final x, 46, plus one more size of 24.
  EXPECT_EQ(Marked(), (std::vector<RedrawRect>{{8, 16, 71, 47}}));  // (10, 20)-(70, 44) in cells

  // A shadow value of -1 means no shadow; a lead byte at the end of the text reads no further.
  textCalls.glyphs.clear();
  x = 0;
  // Only B is drawn and moves x by 16 / 2 = 8. The lone lead byte gives no glyph and no advance.
  GrpDrawText("B\x82", 5, &x, &y, 16, 0, 0, 0, 0, -1, 0, 0, 0, 1);
  ASSERT_EQ(textCalls.glyphs.size(), 1u);
  EXPECT_FALSE(textCalls.glyphs[0].shadow);
  EXPECT_EQ(x, 8);
}

struct ThumbnailCalls {
  // -1 means the loader was not called.
  int slot = -1;
  bool present = true;
} thumbnailCalls;

// Hands out a 4 x 3 picture in a block it allocates and the caller has to free; the live count in
// TearDown notices when that is not done.
int FakeThumbnail(int slot, int* width, int* height, MemBlock* pixels) {
  thumbnailCalls.slot = slot;
  if (!thumbnailCalls.present) return 0;
  *width = 4;
  *height = 3;
  MemAlloc(*pixels, 4 * 3 * 4, "TEST_THUMB");
  // Blue is the pixel's index, so a misplaced pixel can be told from its colour. Alpha is 0, so a
  // draw that honoured alpha would leave no trace in the bank.
  for (int i = 0; i < 12; ++i) pixels->As<uint32_t>()[i] = Bgra(i, 1, 2, 0);
  return 1;
}

TEST_F(GrpBankOpsTest, SaveThumbnailIsDrawnOpaqueIntoAScreenSizedBank) {
  GrpBankOpsEngine.loadSaveThumbnail = FakeThumbnail;
  thumbnailCalls = {};
  BankLoadSaveThumbnail(7, 4, 5, 6);
  EXPECT_EQ(thumbnailCalls.slot, 7);
  ASSERT_EQ(ImageBank[4].width, 640);
  ASSERT_EQ(ImageBank[4].height, 480);
  const std::vector<uint32_t> bank4 = Pixels(4);
  EXPECT_EQ(bank4[6 * 640 + 5], Bgra(0, 1, 2, 0));
  // The last pixel, index 11, lies at (5 + 3, 6 + 2) = (8, 8). The next column must still be
  // empty.
  EXPECT_EQ(bank4[8 * 640 + 8], Bgra(11, 1, 2, 0));
  EXPECT_EQ(bank4[8 * 640 + 9], 0u);
  EXPECT_EQ(Bank0ChangedFlag, 0);

  BankLoadSaveThumbnail(7, 0, 5, 6);
  EXPECT_EQ(Bank0ChangedFlag, 1);
  // The picture covers x 5 to 8 and y 6 to 8. Both ranges cross the cell border at 8, so two cells
  // are marked each way.
  EXPECT_EQ(Marked(), (std::vector<RedrawRect>{{0, 0, 15, 15}}));

  // No thumbnail, or a bank outside 0 to 32: nothing happens.
  thumbnailCalls.present = false;
  BankLoadSaveThumbnail(8, 5, 0, 0);
  EXPECT_EQ(ImageBank[5].block.handle, 0);
  thumbnailCalls = {};
  BankLoadSaveThumbnail(8, 33, 0, 0);
  // The bank number is checked before the loader is asked, so the fake has seen no slot.
  EXPECT_EQ(thumbnailCalls.slot, -1);
}

}  // namespace
}  // namespace sf
