/*
 * Checks the blits that do without the full effects: plain and alpha copies, colour-keyed copies,
 * bitwise AND and OR, and the exchange of two rectangles. The first test compares SimpleBlit with
 * a reference over random cases at each vector level, and the others use tiny images whose results
 * can be worked out by hand. Pixels are 32-bit with blue in the low byte and alpha in the top one,
 * and much of the checking concerns when that alpha byte may change. Four clip values of -1 leave
 * the destination unclipped.
 */
#include "graphics/simple_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/full_blit.h"
#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | g << 8 | r << 16 | a << 24);
}

class SimpleBlitTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureBlendTables(); }
};

// The simple blit is the full-feature blit without effects: every loop, at every vector level,
// against the independent reference over random placements and clips.
TEST_F(SimpleBlitTest, FourLoopsMatchTheReference) {
  // The fixed seed gives the same sequence of cases on every run, so a reported case number can be
  // reproduced.
  std::mt19937 rng(45);
  for (BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (int i = 0; i < 400; ++i) {
      test::BlitCase c = test::RandomBlitCase(rng);
      test::ForceCombination(rng, c, 0, false, i % 4);
      // Every sixteenth case has a constant alpha of 0; as 16 is a multiple of 4, these all use
      // loop 0.
      if (i % 16 == 0) c.record.alpha = 0;
      // A reference, not a copy: the simple record takes its geometry from it first, then the same
      // record is pointed at the second buffer for the reference blit.
      FullBlitRecord& f = c.record;
      std::vector<uint32_t> actual = c.dst, expected = c.dst;
      SimpleBlitRecord s{actual.data(), f.dstWidth, f.dstHeight, c.src.data(),  f.srcWidth,
                         f.srcHeight,   f.originX,  f.originY,   f.useSrcAlpha, f.destY,
                         f.clipX1,      f.clipY1,   f.clipX2,    f.clipY2,      f.alpha};
      SimpleBlit(c.destX, s);
      f.dstPixels = expected.data();
      f.srcPixels = c.src.data();
      test::ReferenceFullBlit(c.destX, f);
      ASSERT_EQ(actual, expected) << "case " << i << " loop " << i % 4;
    }
  }
  // The level is global, so the best one is put back for the tests that follow.
  SetBlendVectorLevel(BestBlendVectorLevel());
}

TEST_F(SimpleBlitTest, OnlyThePlainCopyAndOpaqueSourceAlphaWriteTheAlphaByte) {
  // Blended channels move from 9 toward 255 by the alpha's share: 9 + 246 x 128 / 255 gives 132,
  // and at 254 it gives 254. Even an opaque source pixel keeps the destination's alpha byte of 7
  // once the constant alpha is below 255.
  const struct {
    int useSrcAlpha, alpha;
    uint32_t src, expected;
  } cases[] = {
      {0, 255, Bgra(1, 2, 3, 40), Bgra(1, 2, 3, 40)},    // plain copy: the source's byte
      {1, 255, Bgra(1, 2, 3, 255), Bgra(1, 2, 3, 255)},  // opaque source pixel: whole
      {1, 255, Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7)},      // transparent: untouched
      {1, 255, Bgra(255, 255, 255, 128), Bgra(132, 132, 132, 7)},
      {0, 128, Bgra(255, 255, 255, 255), Bgra(132, 132, 132, 7)},
      {1, 254, Bgra(255, 255, 255, 255), Bgra(254, 254, 254, 7)},
  };
  for (const auto& c : cases) {
    uint32_t src = c.src, dst = Bgra(9, 9, 9, 7);
    SimpleBlit(0, {&dst, 1, 1, &src, 1, 1, 0, 0, c.useSrcAlpha, 0, -1, -1, -1, -1, c.alpha});
    EXPECT_EQ(dst, c.expected) << c.useSrcAlpha << " " << c.alpha;
  }
}

TEST_F(SimpleBlitTest, OriginPlacesTheSourceAndTheClipCutsIt) {
  // Source columns 0..3 hold 0..3; origin 2 puts column 2 on destX 1, so column 0 falls off.
  const std::vector<uint32_t> src = {0, 1, 2, 3};
  std::vector<uint32_t> dst(5, 99);
  SimpleBlit(1, {dst.data(), 5, 1, src.data(), 4, 1, 2, 0, 0, 0, -1, -1, -1, -1, 255});
  EXPECT_EQ(dst, (std::vector<uint32_t>{1, 2, 3, 99, 99}));
  dst.assign(5, 99);
  // The clip corners arrive reversed, 3 before 2, and still mean columns 2..3.
  SimpleBlit(0, {dst.data(), 5, 1, src.data(), 4, 1, 0, 0, 0, 0, 3, 0, 2, 0, 255});
  EXPECT_EQ(dst, (std::vector<uint32_t>{99, 99, 2, 3, 99}));
}

TEST_F(SimpleBlitTest, ColorKeySkipsKeyPixelsAndWritesAlphaZeroWhenOpaque) {
  // The key is matched on colour alone, so the first source pixel, with alpha 255, is skipped just
  // like the third with alpha 0. The blit takes the key as red, green, blue: 10, 20, 30.
  const uint32_t key = Bgra(30, 20, 10, 0);
  const std::vector<uint32_t> src = {Bgra(30, 20, 10, 255), Bgra(200, 100, 50, 255), key,
                                     Bgra(0, 0, 0, 77)};
  std::vector<uint32_t> dst(4, Bgra(9, 9, 9, 7));
  ColorKeyBlit(0, {{dst.data(), 4, 1, src.data(), 4, 1, 0, 0, 0, -1, -1, -1, -1}, 10, 20, 30, 255});
  EXPECT_EQ(dst, (std::vector<uint32_t>{Bgra(9, 9, 9, 7), Bgra(200, 100, 50, 0), Bgra(9, 9, 9, 7),
                                        Bgra(0, 0, 0, 0)}));

  dst.assign(4, Bgra(0, 0, 0, 7));
  // At constant alpha 128 the copy becomes a blend that keeps the destination's alpha byte: over
  // black, 200 x 128 / 255 gives 100.
  ColorKeyBlit(0, {{dst.data(), 4, 1, src.data(), 4, 1, 0, 0, 0, -1, -1, -1, -1}, 10, 20, 30, 128});
  EXPECT_EQ(dst, (std::vector<uint32_t>{Bgra(0, 0, 0, 7), Bgra(100, 50, 25, 7), Bgra(0, 0, 0, 7),
                                        Bgra(0, 0, 0, 7)}));

  dst.assign(4, Bgra(5, 5, 5, 5));
  ColorKeyBlit(0, {{dst.data(), 4, 1, src.data(), 4, 1, 0, 0, 0, -1, -1, -1, -1}, 10, 20, 30, 0});
  EXPECT_EQ(dst, std::vector<uint32_t>(4, Bgra(5, 5, 5, 5)));
}

TEST_F(SimpleBlitTest, AndWithWhiteAndOrWithBlackAreTheIdentity) {
  std::mt19937 rng(7);
  const std::vector<uint32_t> before = test::RandomPixels(rng, 6 * 4);
  std::vector<uint32_t> dst = before;
  // The alpha bytes are chosen to catch a leak: ANDing with 0 would clear the destination's alpha
  // and ORing with 255 would fill it, so equality shows that only the colours take part.
  const std::vector<uint32_t> white(6 * 4, Bgra(255, 255, 255, 0));
  const std::vector<uint32_t> black(6 * 4, Bgra(0, 0, 0, 255));
  AndOrBlit(0, {{dst.data(), 6, 4, white.data(), 6, 4, 0, 0, 0, -1, -1, -1, -1}, 0});
  AndOrBlit(0, {{dst.data(), 6, 4, black.data(), 6, 4, 0, 0, 0, -1, -1, -1, -1}, 1});
  EXPECT_EQ(dst, before);

  uint32_t d = Bgra(0xF0, 0x0F, 0xAA, 3), s = Bgra(0x3C, 0x3C, 0x55, 200);
  AndOrBlit(0, {{&d, 1, 1, &s, 1, 1, 0, 0, 0, -1, -1, -1, -1}, 0});
  EXPECT_EQ(d, Bgra(0x30, 0x0C, 0x00, 3));
  // Works on the result of the AND above, and 5 acts as OR just as 1 does: 0x30 | 0x3C is 0x3C.
  AndOrBlit(0, {{&d, 1, 1, &s, 1, 1, 0, 0, 0, -1, -1, -1, -1}, 5});
  EXPECT_EQ(d, Bgra(0x3C, 0x3C, 0x55, 3));
}

TEST_F(SimpleBlitTest, SwapTwiceRestoresAndReversedCornersSwapTheSamePixels) {
  std::mt19937 rng(3);
  const std::vector<uint32_t> a0 = test::RandomPixels(rng, 8 * 6),
                              b0 = test::RandomPixels(rng, 5 * 5);
  std::vector<uint32_t> a = a0, b = b0;
  // The corners are inclusive, so (1, 1) to (3, 2) is 3 x 2 pixels, and b's (3, 2) pairs with a's
  // (4 + 2, 2 + 1) = (6, 3).
  SwapRectPixels(a.data(), 8, 6, 4, 2, b.data(), 5, 5, 1, 1, 3, 2);
  EXPECT_EQ(a[2 * 8 + 4], b0[1 * 5 + 1]);
  EXPECT_EQ(b[2 * 5 + 3], a0[3 * 8 + 6]);
  EXPECT_EQ(a[0], a0[0]);
  std::vector<uint32_t> a2 = a0, b2 = b0;
  // Only the corners in the second image are reversed; the position in the first image still names
  // the top left pixel.
  SwapRectPixels(a2.data(), 8, 6, 4, 2, b2.data(), 5, 5, 3, 2, 1, 1);
  EXPECT_EQ(a2, a);
  EXPECT_EQ(b2, b);
  SwapRectPixels(a.data(), 8, 6, 4, 2, b.data(), 5, 5, 1, 1, 3, 2);
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
}

TEST_F(SimpleBlitTest, SwapTouchesNothingOutsideEitherImage) {
  // The first rectangle would hang over the first image's right and bottom edges.
  std::vector<uint32_t> a(4 * 3, 1), b(6 * 6, 2);
  SwapRectPixels(a.data(), 4, 3, 2, 1, b.data(), 6, 6, 0, 0, 9, 9);
  int swapped = 0;
  for (uint32_t p : a) swapped += p == 2;
  EXPECT_EQ(swapped, 2 * 2);  // columns 2..3, rows 1..2 of the first image
  // A null image and a start beyond the first image's edges must both simply return.
  SwapRectPixels(nullptr, 4, 3, 0, 0, b.data(), 6, 6, 0, 0, 1, 1);
  SwapRectPixels(a.data(), 4, 3, 9, 9, b.data(), 6, 6, 0, 0, 1, 1);
}

}  // namespace
}  // namespace sf
