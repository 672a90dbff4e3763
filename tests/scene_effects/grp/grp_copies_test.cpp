/*
 * Drives the bank-drawing commands through the interpreter and checks each from two sides: the
 * pixels left in the image banks and the values recorded in the graphics stack. A test fills banks
 * with known pictures, sends a command with literal parameters, then reads the banks and the
 * newest stack entry. Image banks, mask slots, integer variables, the stack and the recording
 * fakes are shared global state, so the tests refill banks and clear recorded calls before
 * comparing. The last test frees the image banks and replays the stack, which works only if the
 * entries hold all that the drawing needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/vars/int_var_banks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/recording_fakes.h"
#include "scene_effects/wipes/masks.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;

// The expected values lean on this 16 x 12 size: an empty source bank copies as 0..15 by 0..11,
// and the mask ramp reaches 255 at column 15. Changing it means revisiting those numbers and the
// golden picture.
constexpr int kW = 16;
constexpr int kH = 12;

class GrpCopiesTest : public test::EffectsScreenTest {
 protected:
  // The picture is put in the folder for the tests that load "pic" by name; being 8 x 6, it has
  // its last pixel at (7, 5).
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/pic.g00", test::G00Type0File(8, 6, test::Picture(8, 6, 90)));
    StartScreen(kW, kH);
  }
  void TearDown() override {
    // Mask slots are global, so those a test allocated are released here instead of reaching the
    // next test.
    MaskBankFreeAll();
    EffectsScreenTest::TearDown();
  }

  // This overload hides the base class's Run, so calls that pass text parameters, such as a file
  // name, must spell out EffectsScreenTest::Run.
  static void Run(int opcode, int overload, const std::vector<int>& values) {
    RunValues(33, opcode, overload, values);
  }
  // A command whose values end in four integer variables A[first..first + 3].
  static void RunWithResults(int opcode, int overload, const std::vector<int>& values, int first) {
    std::vector<std::string> params;
    for (int v : values) params.push_back(Lit(v));
    // These parameters are variable references, not literals, which lets the command store its
    // results in them for Results(first) to read.
    for (int i = 0; i < 4; ++i) params.push_back(test::Var(kVarBankA, Lit(first + i)));
    EffectsScreenTest::Run(33, opcode, overload, params);
  }
  static std::vector<int> Results(int first) {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) {
      // Starting from 0 for each variable means that a read which stores nothing shows up as 0,
      // not as the previous variable's value.
      std::int32_t v = 0;
      ReadIntVar(LiveLocalVars(), first + i, kVarBankA, &v);
      out.push_back(v);
    }
    return out;
  }
  // Needs at least one entry on the stack. The reference stays on the slot it was taken from, so
  // call this again after running another command.
  static const GrpStackEntry& Last() { return GrpStackEntries[GrpStackCount - 1]; }
  static void PaintBank(int bank, int w, int h, std::uint32_t colour) {
    BankEnsureSize(bank, w, h);
    // Pixels are filled in memory order from the first one, so the whole bank is covered when its
    // width and height are exactly w and h.
    std::fill_n(ImageBank[bank].Pixels(), w * h, colour);
  }
  static std::uint32_t Pixel(int bank, int x, int y) {
    // Rows are as long as the bank's own width, not the screen's: (4, 5) is index 84 in a bank 16
    // wide. Nothing checks the range, so x and y must lie inside the bank.
    return ImageBank[bank].Pixels()[y * ImageBank[bank].width + x];
  }
  static bool CopyNoted(int source, int destination) {
    // The match is on the exact recorded text, for example "GrpCopy 2->3". It can succeed only
    // while the fakes are recording, and only for calls made since the list was last cleared.
    const std::string call =
        "GrpCopy " + std::to_string(source) + "->" + std::to_string(destination);
    const std::vector<std::string>& calls = test::SceneEffectsFakes.calls;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

// Each copy's overload gives the operation its rectangle, banks, mask and alpha, and the entry
// records the same values.
TEST_F(GrpCopiesTest, CopyOverloadsPassAndRecordTheirValues) {
  struct Case {
    int opcode, overload;
    std::vector<int> values;
    std::vector<int> expected;  // source bank, x1, y1, x2, y2, dx, dy, destination bank, mask
                                // slot, inverted, shift, mask x, mask y, offset, type, alpha
  };
  // Opcodes from 1000 up take a width and height where the others take a second corner. For 1100
  // the values 1, 1, 3, 0 give x2 = 1 + 3 - 1 = 3, and the height 0 counts as one row, so y2 = 1.
  // Corners given in reverse, as in 721 with 7, 5, 0, 0, are recorded unswapped. Values an
  // overload lacks are recorded as slot -1, shift 8 and alpha 255.
  const Case cases[] = {
      // An empty source bank is screen-sized.
      {100, 0, {5, 3}, {5, 0, 0, kW - 1, kH - 1, 0, 0, 3, -1, 0, 8, 0, 0, 0, 0, 255}},
      {1100, 2, {1, 1, 3, 0, 2, 4, 5, 3}, {2, 1, 1, 3, 1, 4, 5, 3, -1, 0, 8, 0, 0, 0, 0, 255}},
      {601, 1, {2, 3, 128}, {2, 0, 0, 7, 5, 0, 0, 3, -1, 0, 8, 0, 0, 0, 4, 128}},
      {1102, 1, {0, 0, 2, 2, 2, 1, 1, 3}, {2, 0, 0, 1, 1, 1, 1, 3, -1, 0, 8, 0, 0, 0, 2, 255}},
      {120, 0, {2, 3, 1}, {2, 0, 0, 7, 5, 0, 0, 3, 1, 0, 8, 0, 0, 0, 0, 255}},
      {140, 0, {2, 3, 1}, {2, 0, 0, 7, 5, 0, 0, 3, 1, 1, 8, 0, 0, 0, 0, 255}},
      {721,
       4,
       {7, 5, 0, 0, 2, 1, 1, 3, 2, 5, 6, 4, -30},
       {2, 7, 5, 0, 0, 1, 1, 3, 2, 0, 4, 5, 6, -30, 6, 255}},
      {1741,
       5,
       {1, 1, 2, 2, 2, 0, 0, 3, 3, 1, 2, 8, 0, 77},
       {2, 1, 1, 2, 2, 0, 0, 3, 3, 1, 8, 1, 2, 0, 6, 77}},
  };
  FillBank(2, 8, 6, 40);
  test::SceneEffectsFakes.recording = true;
  for (const Case& c : cases) {
    SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " overload " + std::to_string(c.overload));
    // Most cases copy from bank 2 to bank 3, so without this an earlier case's call would satisfy
    // CopyNoted.
    test::SceneEffectsFakes.calls.clear();
    FillBank(3, kW, kH, 7);
    const int before = GrpStackCount;
    Run(c.opcode, c.overload, c.values);
    // This must stop the test on failure: with no new entry, Last() would return an older
    // command's record or index before the array.
    ASSERT_EQ(GrpStackCount, before + 1);
    const GrpStackEntry& e = Last();
    EXPECT_EQ(e.opcode, c.opcode);
    EXPECT_EQ((std::vector<int>{e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.dstX, e.dstY,
                                e.dstBank, e.maskSlot, e.maskInvert, e.maskShift, e.maskOriginX,
                                e.maskOriginY, e.maskOffset, e.kind, e.alpha}),
              c.expected);
    // Elements 0 and 7 of the expected list are the source and destination banks, so reordering
    // that list breaks this check.
    EXPECT_TRUE(CopyNoted(c.expected[0], c.expected[7]));
  }
}

// A size form of width 3 and height 0 copies a 3 x 1 strip; a copy within one bank whose
// rectangles overlap reads the pixels as they were.
TEST_F(GrpCopiesTest, StripAndOverlappingCopies) {
  FillBank(2, kW, kH, 40);
  PaintBank(3, kW, kH, 0xFF000000u);
  Run(1100, 2, {1, 1, 3, 0, 2, 4, 5, 3});
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The source strip is x 1..3 on row 1 and lands at (4, 5), hence columns 4..6 and the shift
      // of 3 when looking up the source pixel.
      const bool inStrip = y == 5 && x >= 4 && x <= 6;
      EXPECT_EQ(Pixel(3, x, y), inStrip ? Pixel(2, x - 3, 1) : 0xFF000000u) << x << "," << y;
    }
  }

  const std::vector<std::uint32_t> before = BankPixels(2);
  std::vector<std::uint32_t> expected = before;
  for (int y = 0; y <= 7; ++y) {
    // The expected picture is built from the snapshot because the rectangles overlap: (3, 2) is
    // both a source pixel and the destination of (0, 0). A copy that read pixels it had already
    // written would differ here.
    for (int x = 0; x <= 9; ++x) expected[(y + 2) * kW + x + 3] = before[y * kW + x];
  }
  Run(100, 2, {0, 0, 9, 7, 2, 3, 2, 2});
  EXPECT_EQ(BankPixels(2), expected);
}

// A masked copy of white over black through a ramp gives each pixel the ramp's level; the
// inverted copy gives the complement.
TEST_F(GrpCopiesTest, MaskedCopyThroughARampMatchesTheGoldenBank) {
  MaskBankAlloc(0, kW, 1);
  // Sixteen steps of 17 span the whole byte range, from 0 at column 0 to 255 at column 15.
  for (int x = 0; x < kW; ++x) MaskBank[0].block.As<std::uint8_t>()[x] = x * 17;
  PaintBank(2, kW, kH, 0xFFFFFFFFu);
  PaintBank(3, kW, kH, 0xFF000000u);
  // The plain copy fills rows 0..5 and the inverted one below fills rows 6..11, so one golden
  // picture holds both.
  Run(120, 2, {0, 0, kW - 1, kH / 2 - 1, 2, 0, 0, 3, 0});
  Run(140, 2, {0, 0, kW - 1, kH / 2 - 1, 2, 0, kH / 2, 3, 0});
  EXPECT_TRUE(test::MatchesGoldenPicture("grp_mask_copy_ramp", ImageBank[3].Pixels(), kW, kH));
}

TEST_F(GrpCopiesTest, FillsAndFiltersPassAndRecordTheirValues) {
  struct Case {
    int opcode, overload;
    std::vector<int> values;
    std::vector<int> expected;  // bank, x1, y1, x2, y2, mask slot, inverted, negative, mono,
                                // tone R, G, B, colour R, G, B, alpha, kind
  };
  // Short forms are spread over the full record: 1323 gives one tone value, -50, which is recorded
  // for R, G and B alike, and its size 2 x 2 at (1, 1) ends at (2, 2). Forms without a rectangle
  // record the whole 8 x 6 bank as 0, 0, 7, 5. This test allocates no masks and compares no
  // pixels, so it proves the recorded values only.
  const Case cases[] = {
      {300, 0, {2}, {2, 0, 0, 7, 5, -1, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0}},
      {301, 0, {2}, {2, 0, 0, 7, 5, -1, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 1}},
      {320, 3, {1, 2, 3, 4, 2, 1, 90}, {2, 1, 2, 3, 4, 1, 0, 90, 0, 0, 0, 0, 0, 0, 0, 255, 0}},
      {1341, 1, {2, 0, 40}, {2, 0, 0, 7, 5, 0, 1, 0, 40, 0, 0, 0, 0, 0, 0, 255, 1}},
      {342,
       1,
       {0, 0, 3, 3, 2, 10, 20, 30, 3},
       {2, 0, 0, 3, 3, 3, 1, 0, 0, 10, 20, 30, 0, 0, 0, 255, 2}},
      {1323,
       1,
       {1, 1, 2, 2, 2, -50, 2},
       {2, 1, 1, 2, 2, 2, 0, 0, 0, -50, -50, -50, 0, 0, 0, 255, 2}},
      {241,
       3,
       {0, 0, 3, 3, 2, 9, 8, 7, 1, 100},
       {2, 0, 0, 3, 3, 1, 1, 0, 0, 0, 0, 0, 9, 8, 7, 100, 1}},
      {220, 0, {2, 9, 8, 7, 0}, {2, 0, 0, 7, 5, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " overload " + std::to_string(c.overload));
    // The commands draw into bank 2 itself, so it is refilled to give each case the same picture
    // and size.
    FillBank(2, 8, 6, 40);
    Run(c.opcode, c.overload, c.values);
    const GrpStackEntry& e = Last();
    EXPECT_EQ(e.opcode, c.opcode);
    EXPECT_EQ((std::vector<int>{e.dstBank, e.dstX, e.dstY, e.dstX2, e.dstY2, e.maskSlot,
                                e.maskInvert, e.reverse, e.grey, e.toneR, e.toneG, e.toneB,
                                e.colourR, e.colourG, e.colourB, e.alpha, e.kind}),
              c.expected);
    EXPECT_EQ(e.maskShift, 8);
  }
}

TEST_F(GrpCopiesTest, NegativeDarkOutlineAndFillOfAnEmptyBank) {
  FillBank(2, 8, 6, 40);
  const std::vector<std::uint32_t> picture = BankPixels(2);
  Run(300, 0, {2});
  for (size_t i = 0; i < picture.size(); ++i) {
    // The exclusive or flips the three colour bytes and keeps the top byte: 0xFF102030 becomes
    // 0xFFEFDFCF.
    ASSERT_EQ(BankPixels(2)[i], picture[i] ^ 0x00FFFFFFu) << i;
  }

  FillBank(2, 8, 6, 40);
  // Banks 2 and 4 start out identical, so the single value 100 of 303 can be compared with 302
  // given 100 for each of its three values. The later check against the untouched picture rules
  // out both commands doing nothing.
  FillBank(4, 8, 6, 40);
  Run(303, 0, {2, 100});
  EXPECT_EQ(Last().opcode, 303);
  Run(302, 0, {4, 100, 100, 100});
  EXPECT_EQ(BankPixels(2), BankPixels(4));
  EXPECT_NE(BankPixels(2), picture);

  PaintBank(3, kW, kH, 0xFF000000u);
  // Both corners lie on row 3, so the outline collapses to one line from x = 2 to 9, ends
  // included. The colour 10, 20, 30 reads back as 0x0A141E, and the top byte is masked off before
  // comparing.
  Run(200, 2, {2, 3, 9, 3, 3, 10, 20, 30});
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool onLine = y == 3 && x >= 2 && x <= 9;
      EXPECT_EQ(Pixel(3, x, y) & 0xFFFFFFu, onLine ? 0x0A141Eu : 0u) << x << "," << y;
    }
  }

  // Bank 5 has not been used in this test, so the fill must first give it the screen's size and
  // then cover all of it.
  Run(201, 0, {5, 1, 2, 3});
  ASSERT_EQ(ImageBank[5].width, kW);
  ASSERT_EQ(ImageBank[5].height, kH);
  for (std::uint32_t p : BankPixels(5)) ASSERT_EQ(p & 0xFFFFFFu, 0x010203u);
}

// With zoom 100 and angle 0, the middle of the source lands on the middle of the destination
// rectangle (the blit samples at pixel centres, so source pixel (1, 1) of the 4 x 4 image lands
// on (8, 6), one past the integer middle (7, 5), and the covered rectangle has a blank first
// column and row); the measure reports the same rectangle and changes nothing; an alpha whose
// low byte is 0 draws nothing but is recorded.
TEST_F(GrpCopiesTest, RotateCopyCentresMeasuresAndSkipsAlpha256) {
  FillBank(2, 4, 4, 60);
  PaintBank(3, kW, kH, 0xFF000000u);
  // Only the alpha varies between the calls. The -1 and -9991 values are expected back in the
  // entry exactly as passed, not replaced by the rectangle and centre worked out from them.
  auto values = [](int alpha) {
    return std::vector<int>{-1, -1, -1,    -1,    -9991, -9991, 2,   -1,  -1,
                            -1, -1, -9991, -9991, 3,     0,     100, 100, alpha};
  };
  RunWithResults(160, 1, values(255), 0);
  EXPECT_EQ(Results(0), (std::vector<int>{6, 4, 10, 8}));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 7 && x <= 10 && y >= 5 && y <= 8;
      EXPECT_EQ(Pixel(3, x, y), inside ? Pixel(2, x - 7, y - 5) : 0xFF000000u) << x << "," << y;
    }
  }
  const GrpStackEntry& e = Last();
  EXPECT_EQ((std::vector<int>{e.srcBank, e.srcX1, e.srcCentreX, e.dstBank, e.dstX2, e.dstCentreY,
                              e.zoomX, e.alpha, e.blendMode, e.kind}),
            (std::vector<int>{2, -1, -9991, 3, -1, -9991, 100, 255, 0, 0}));

  const std::vector<std::uint32_t> drawn = BankPixels(3);
  const int count = GrpStackCount;
  // The results go to A[4..7], not A[0..3], so a measure that stored nothing could not pass on the
  // values left by the first command.
  RunWithResults(169, 1, values(255), 4);
  EXPECT_EQ(Results(4), (std::vector<int>{6, 4, 10, 8}));
  EXPECT_EQ(BankPixels(3), drawn);
  EXPECT_EQ(GrpStackCount, count);

  PaintBank(3, kW, kH, 0xFF000000u);
  // 256 is 0x100, so its low byte is 0. The entry must keep the full 256, the four results become
  // -1 because nothing was drawn, and the count rises by just one because the measure before it
  // added no entry.
  RunWithResults(165, 1, values(256), 0);
  EXPECT_EQ(Results(0), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(GrpStackCount, count + 1);
  EXPECT_EQ((std::vector<int>{Last().alpha, Last().blendMode, Last().kind}),
            (std::vector<int>{256, 2, 1}));
  for (std::uint32_t p : BankPixels(3)) ASSERT_EQ(p, 0xFF000000u);
}

// The digit cells of codes 0..12 lie side by side in bank 2; the row drawn into bank 3 is read
// back as codes (255 where nothing was drawn).
TEST_F(GrpCopiesTest, NumbersPlaceSignsBlanksAndZeros) {
  BankEnsureSize(2, 13, 1);
  // Cell c holds (c + 1) * 10 in its low byte, from 10 to 130. The + 1 keeps code 0 from having an
  // empty low byte, and the largest value still fits in a byte.
  for (int c = 0; c < 13; ++c) ImageBank[2].Pixels()[c] = 0xFF000000u | (c + 1) * 10;
  struct Case {
    int value, count, zeroFill, signMode;
    std::vector<int> codes;
  };
  // Code 10 is the minus sign. With -5 in 3 digits, sign mode 3 puts the sign right before the
  // digit, mode 1 puts it ahead of the blanks or zeros, and mode 0 spends one of the 3 cells on
  // it. Mode 2 leaves a blank sign cell in front of a positive 7. The count of 21 draws nothing at
  // all.
  const Case cases[] = {
      {-5, 3, 0, 3, {255, 255, 10, 5}}, {-5, 3, 0, 1, {10, 255, 255, 5}},
      {-5, 3, 1, 1, {10, 0, 0, 5}},     {-5, 3, 0, 0, {10, 255, 5}},
      {7, 2, 0, 2, {255, 255, 7}},      {5, 21, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.count) + " sign mode " +
                 std::to_string(c.signMode));
    PaintBank(3, kW, kH, 0);
    Run(410, 0, {c.value, c.count, c.zeroFill, c.signMode, 0, 0, 1, 1, 1, 0, 2, 0, 0, 1, 0, 3});
    std::vector<int> codes;
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t p = Pixel(3, x, 0);
      // Reverses the cell colouring: a low byte of 110 gives 110 / 10 - 1 = 10, the minus sign.
      codes.push_back(p == 0 ? 255 : static_cast<int>(p & 0xFF) / 10 - 1);
    }
    std::vector<int> expected = c.codes;
    // Padding to the full row also checks that nothing was drawn to the right of the number; for
    // the empty list the whole row must be blank.
    expected.resize(kW, 255);
    EXPECT_EQ(codes, expected);
  }
  Run(411, 1, {42, 0, 0, 0, 0, 0, 1, 1, 1, 0, 2, 3, 4, 2, 1, 3, 99});
  const GrpStackEntry& e = Last();
  // Some fields carry other meanings for this command: dstCentreX and dstCentreY hold the pair 2,
  // 1 that follows the position 3, 4 in the parameters.
  EXPECT_EQ((std::vector<int>{e.number, e.zoomX, e.srcCentreX, e.srcBank, e.dstX, e.dstY,
                              e.dstCentreX, e.dstCentreY, e.dstBank, e.alpha, e.kind}),
            (std::vector<int>{42, 1, 1, 2, 3, 4, 2, 1, 3, 99, 1}));
}

TEST_F(GrpCopiesTest, StretchExchangeColourKeyAndAndOr) {
  FillBank(2, 2, 2, 30);
  PaintBank(3, kW, kH, 0);
  Run(401, 0, {0, 0, 1, 1, 2, 0, 0, 3, 3, 3});
  EXPECT_EQ(Last().kind, 0);
  for (int y = 0; y < 4; ++y) {
    // Stretching 2 x 2 to 4 x 4 turns each source pixel into a 2 x 2 block, so halving the
    // coordinates finds its origin: (3, 2) comes from (1, 1).
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(3, x, y), Pixel(2, x / 2, y / 2)) << x << y;
  }
  // As a size form, the source width 2 from 0 ends at 1, and the destination width 4 from 4 ends
  // at 7.
  Run(1409, 1, {0, 0, 2, 2, 2, 4, 4, 4, 4, 3, 128});
  EXPECT_EQ((std::vector<int>{Last().srcX2, Last().dstX2, Last().alpha, Last().kind}),
            (std::vector<int>{1, 7, 128, 1}));

  FillBank(4, 8, 6, 11);
  FillBank(5, 8, 6, 12);
  // The whole-bank exchange is expected to swap the banks' memory blocks, so the addresses are
  // compared. A pointer to a bank's pixels taken before the command belongs to the other bank
  // afterwards.
  const void* blockOf4 = ImageBank[4].block.data;
  const void* blockOf5 = ImageBank[5].block.data;
  Run(400, 0, {4, 5});
  EXPECT_EQ(ImageBank[4].block.data, blockOf5);
  EXPECT_EQ(ImageBank[5].block.data, blockOf4);

  FillBank(4, 4, 1, 20);
  // The key is taken from the picture's own second pixel, so the check relies on the other three
  // pixels having different colours.
  const std::uint32_t key = Pixel(4, 1, 0);
  PaintBank(3, kW, kH, 0xFF000000u);
  Run(500, 0,
      {4, 3, static_cast<int>(key >> 16 & 0xFF), static_cast<int>(key >> 8 & 0xFF),
       static_cast<int>(key & 0xFF)});
  // The copy writes colour bytes only.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Pixel(3, x, 0) & 0xFFFFFFu, x == 1 ? 0u : Pixel(4, x, 0) & 0xFFFFFFu) << x;
  }

  PaintBank(4, 2, 1, 0xFF0F0F0Fu);
  PaintBank(3, kW, kH, 0xFF3C3C3Cu);
  Run(501, 1, {0, 0, 0, 0, 4, 0, 0, 3});
  // Width 1 and height 0 cover the single pixel (1, 0). Per byte, 0x0F and 0x3C give 0x0C for the
  // AND at (0, 0) and 0x3F for the OR here, while (2, 0) keeps its colour.
  Run(1502, 1, {0, 0, 1, 0, 4, 1, 0, 3});
  EXPECT_EQ(Pixel(3, 0, 0) & 0xFFFFFFu, 0x0C0C0Cu);
  EXPECT_EQ(Pixel(3, 1, 0) & 0xFFFFFFu, 0x3F3F3Fu);
  EXPECT_EQ(Pixel(3, 2, 0), 0xFF3C3C3Cu);
  EXPECT_EQ(Last().kind, 1);
}

// A bank outside 0..15 stops every family before it draws or records; an overload the family
// does not list is stepped over (Run checks that the scene goes on after it); 800 only reads.
TEST_F(GrpCopiesTest, RefusedBanksUnlistedOverloadsAndReadOnlyCopy) {
  const std::vector<int> rotate16 = {-1, -1, -1,    -1,    -9991, -9991, 16,  -1,  -1,
                                     -1, -1, -9991, -9991, 3,     0,     100, 100, 255};
  struct Case {
    int opcode, overload;
    std::vector<int> values;
  };
  // The first eleven cases have a bank of 16 or -1 in either the source or the destination place,
  // with the other bank valid, so both checks are exercised. The rest use overloads that must be
  // ignored.
  const Case cases[] = {
      {100, 0, {16, 3}},
      {100, 0, {2, -1}},
      {1120, 2, {0, 0, 1, 1, 2, 0, 0, 16, 0}},
      {201, 0, {16, 1, 2, 3}},
      {300, 0, {-1}},
      {160, 0, rotate16},
      {401, 0, {0, 0, 1, 1, 2, 0, 0, 1, 1, 16}},
      {400, 0, {2, -1}},
      {410, 0, {5, 1, 0, 0, 0, 0, 1, 1, 1, 0, 2, 0, 0, 1, 0, 16}},
      {500, 0, {16, 3, 0, 0, 0}},
      {502, 0, {2, 16}},
      {100, 4, {0, 0, 1, 1, 2, 0, 0, 3, 0, 0, 0, 0, 0}},
      {102, 2, {2, 3, 9}},
      {302, 2, {0, 0, 1, 1, 3, 1, 2, 3}},
      {160, 2, {1, 2, 3}},
      {409, 3, {2, 3}},
      {410, 2, {1}},
      {500, 4, {2, 3, 0, 0, 0, 0}},
      {501, 2, {2, 3, 4}},
      {800, 2, {2, 3}},
  };
  FillBank(2, 8, 6, 40);
  FillBank(3, kW, kH, 7);
  // Taken once and never refilled: no case may change these banks, so a stray write fails its own
  // case and those after it.
  const std::vector<std::uint32_t> bank2 = BankPixels(2), bank3 = BankPixels(3);
  test::SceneEffectsFakes.recording = true;
  for (const Case& c : cases) {
    SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " overload " + std::to_string(c.overload));
    Run(c.opcode, c.overload, c.values);
    EXPECT_EQ(GrpStackCount, 0);
    EXPECT_EQ(BankPixels(2), bank2);
    EXPECT_EQ(BankPixels(3), bank3);
  }
  EXPECT_TRUE(test::SceneEffectsFakes.calls.empty());

  // The measure with a refused bank leaves its variables as they were.
  for (int i = 0; i < 4; ++i) WriteIntVar(LiveLocalVars(), 7, i, kVarBankA);
  RunWithResults(1169, 1, rotate16, 0);
  EXPECT_EQ(Results(0), (std::vector<int>{7, 7, 7, 7}));

  // Bank 2 holds a different picture from the file's, so a command that loaded the file into it
  // would be noticed.
  EffectsScreenTest::Run(33, 800, 0, Named("pic", {2}));
  EffectsScreenTest::Run(33, 1800, 1, Named("pic", {2, 0, 0, 3, 3}));
  EXPECT_EQ(GrpStackCount, 0);
  EXPECT_EQ(BankPixels(2), bank2);
}

// One command of each family, replayed into empty banks, rebuilds every bank it drew.
TEST_F(GrpCopiesTest, ReplayRebuildsEveryBankByteForByte) {
  MaskBankAlloc(0, 4, 1);
  // The mask is set up directly and not by a recorded command, so the replay does not rebuild it
  // and uses the one allocated here.
  for (int x = 0; x < 4; ++x) MaskBank[0].block.As<std::uint8_t>()[x] = x * 80;
  // Comes first because bank 2 is the source for the copies below, and the replay must load it
  // again from the file before repeating them.
  EffectsScreenTest::Run(33, 70, 0, Named("pic", {2}));
  Run(100, 2, {0, 0, 7, 5, 2, 3, 2, 0});
  Run(621, 3, {0, 0, 7, 5, 2, 1, 1, 0, 0, 200});
  Run(201, 3, {2, 2, 9, 6, 0, 200, 40, 10, 128});
  Run(1302, 1, {1, 1, 6, 5, 0, 30, -20, 60});
  Run(341, 1, {0, 0, 90});
  Run(163, 0, {0, 0, 7, 5, -9991, -9991, 2, -1, -1, -1, -1, -9991, -9991, 4, 300, 150, 80, 200});
  Run(1409, 1, {0, 0, 8, 6, 2, 1, 1, 12, 9, 5, 180});
  // Exchanges part of bank 2 with bank 0, so the later commands read a bank 2 that is no longer
  // the loaded picture. The replay matches only if it keeps the original order.
  Run(400, 1, {0, 0, 3, 3, 2, 8, 4, 0});
  Run(411, 0, {-37, 3, 0, 1, 0, 0, 1, 2, 1, 0, 2, 1, 9, 2, 0, 0});
  Run(1500, 2, {0, 0, 8, 6, 2, 2, 2, 3, 90, 3, 5});
  Run(502, 1, {0, 0, 7, 5, 2, 4, 3, 0});
  const int banks[] = {0, 2, 3, 4, 5};
  std::vector<std::vector<std::uint32_t>> drawn;
  // The pixels are copied out before BankFreeAll, since afterwards the replay is the only source
  // of the banks' contents.
  for (int bank : banks) drawn.push_back(BankPixels(bank));
  BankFreeAll(1);
  GrpStackReplay();
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(BankPixels(banks[i]), drawn[i]) << "bank " << banks[i];
  }
}

}  // namespace
}  // namespace sf
