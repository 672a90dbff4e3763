/*
 * Checks the mosaic blits by drawing one fixed 20 x 12 piece of a random source onto a small
 * surface and comparing pixels. The blits take no target argument but write to the global
 * DrawSurface, which SetUp points at the test's surface vector and TearDown clears. Draw first
 * resets the surface to one background value, so a pixel written outside the expected area shows.
 * The last tests use an unclipped draw, or two separate steps, as the reference for the clipped
 * and one-pass forms.
 */
#include "graphics/zoom_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "graphics/draw_surface.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

constexpr int kW = 40, kH = 30;
constexpr uint32_t kBack = 0x01020304;

class ZoomBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    std::mt19937 rng(143);
    src = test::RandomPixels(rng, kW * kH);
    surface.assign(kW * kH, kBack);
    // DrawSurface keeps a raw pointer into the vector, so tests may only refill surface at the
    // same size; a reallocation would leave the pointer dangling.
    DrawSurface = {surface.data(), kW, kH};
  }
  void TearDown() override { DrawSurface = {}; }

  // Source rectangle (2, 3)-(21, 14) drawn with its corner at (x, y).
  std::vector<uint32_t> Draw(int zoom, int alpha = 255, int x = 5, int y = 6) {
    surface.assign(kW * kH, kBack);
    ZoomBlit(21, x, y, src.data(), kW, kH, 2, 3, 14, zoom, alpha);
    return surface;
  }

  // The number of distinct source pixels shown in the drawn rectangle.
  size_t Blocks(int zoom) {
    Draw(zoom);
    std::set<uint32_t> seen;
    for (int y = 6; y <= 17; ++y) {
      for (int x = 5; x <= 24; ++x) seen.insert(surface[y * kW + x]);
    }
    return seen.size();
  }

  std::vector<uint32_t> src, surface;
};

// Entry i is the sum of the squares from 1 to 63 - i: entry 60 is 1 + 4 + 9 = 14, and entry 0 is
// 63 x 64 x 127 / 6 = 85344.
TEST(ZoomCurveTable, SumsOfSquaresDownToZero) {
  EXPECT_EQ(ZoomCurveTable[0], 63 * 64 * 127 / 6);
  EXPECT_EQ(ZoomCurveTable[60], 14);
  EXPECT_EQ(ZoomCurveTable[61], 5);
  EXPECT_EQ(ZoomCurveTable[62], 1);
  EXPECT_EQ(ZoomCurveTable[63], 0);
}

TEST_F(ZoomBlitTest, LowZoomsCopyAndTopZoomsFillWithTheFirstPixel) {
  const std::vector<uint32_t> plain = Draw(0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 5 && x <= 24 && y >= 6 && y <= 17;
      ASSERT_EQ(plain[y * kW + x], inside ? src[(y - 3) * kW + x - 3] : kBack) << x << "," << y;
    }
  }
  // 256 draws as a plain copy, although 255 fills the whole rectangle with one pixel.
  for (int zoom : {1, 2, 3, 256}) EXPECT_EQ(Draw(zoom), plain) << zoom;
  for (int zoom : {252, 255}) {
    Draw(zoom);
    for (int y = 6; y <= 17; ++y) {
      for (int x = 5; x <= 24; ++x) ASSERT_EQ(surface[y * kW + x], src[3 * kW + 2]) << zoom;
    }
  }
}

TEST_F(ZoomBlitTest, BlocksGrowWithTheZoomFromTheTopLeftCorner) {
  size_t previous = Blocks(4);
  EXPECT_LT(previous, 20u * 12u);
  for (int zoom = 8; zoom < 256; zoom += 4) {
    const size_t blocks = Blocks(zoom);
    // Neighbouring zooms may give the same number of blocks; only a rise fails. The last zoom,
    // 252, must end at a single block.
    EXPECT_LE(blocks, previous) << zoom;
    previous = blocks;
    EXPECT_EQ(surface[6 * kW + 5], src[3 * kW + 2]) << zoom;
  }
  EXPECT_EQ(previous, 1u);
}

TEST_F(ZoomBlitTest, AlphaBlendsColourBytesOnly) {
  EXPECT_EQ(Draw(0, 0), std::vector<uint32_t>(kW * kH, kBack));
  // An alpha of 256 draws nothing, just as 0 does; it isn't taken as opaque.
  EXPECT_EQ(Draw(100, 256), std::vector<uint32_t>(kW * kH, kBack));
  for (int zoom : {0, 2}) {
    Draw(zoom, 128);
    // Zooms 0 and 2 are both plain copies, so the corner pixel blends source pixel (2, 3). The
    // loop stops before shift 24 because the top byte keeps the background's 0x01.
    const uint32_t s = src[3 * kW + 2], d = surface[6 * kW + 5];
    EXPECT_EQ(d >> 24, kBack >> 24);
    for (int shift = 0; shift < 24; shift += 8) {
      const int c = static_cast<int>(kBack >> shift & 0xFF),
                k = static_cast<int>(s >> shift & 0xFF);
      EXPECT_EQ(static_cast<int>(d >> shift & 0xFF), c + test::Mul255(128, k - c)) << zoom;
    }
  }
}

TEST_F(ZoomBlitTest, EdgesCutTheRectangleInPlace) {
  for (int zoom : {0, 40}) {
    Draw(zoom, 255, -7, -4);  // the first 7 columns and 4 rows fall off the surface
    EXPECT_EQ(surface[0], src[(3 + 4) * kW + 2 + 7]) << zoom;
    Draw(zoom, 255, 30, 25);  // cut at the right and bottom
    EXPECT_EQ(surface[25 * kW + 30], src[3 * kW + 2]) << zoom;
  }
  Draw(0, 255, 30, 25);
  // Ten columns and five rows fit, so the surface's last pixel shows source (2 + 9, 3 + 4) = (11,
  // 7).
  EXPECT_EQ(surface[29 * kW + 39], src[7 * kW + 11]);
  EXPECT_EQ(Draw(0, 255, 40, 0), std::vector<uint32_t>(kW * kH, kBack));
  EXPECT_EQ(Draw(0, 255, -20, 0), std::vector<uint32_t>(kW * kH, kBack));
}

// A clipped draw shows inside the clip what the whole draw shows there, blocks and all.
TEST_F(ZoomBlitTest, AClippedDrawKeepsTheBlocksOfTheWholeRectangle) {
  for (int zoom : {0, 90, 170, 200, 254}) {
    for (int alpha : {255, 100}) {
      const std::vector<uint32_t> whole = Draw(zoom, alpha);
      surface.assign(kW * kH, kBack);
      // The clip starts 4 columns and 2 rows into the rectangle, so it can cut through blocks, and
      // its bottom of 30 lies past both the rectangle and the surface's last row, 29.
      ZoomBlitClipped(21, 5, 6, src.data(), kW, kH, 2, 3, 14, zoom, alpha, 9, 8, 17, 30);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= 9 && x <= 17 && y >= 8;
          ASSERT_EQ(surface[y * kW + x], inside ? whole[y * kW + x] : kBack)
              << zoom << " " << alpha << " " << x << " " << y;
        }
      }
    }
  }
}

// Over a base, a clip inside the rectangle gets what the base copied and the mosaic drawn over it
// leave; a clip reaching past the rectangle, or a plain copy, is left to the caller untouched.
TEST_F(ZoomBlitTest, OverABaseDrawsTheTwoStepsInOnePassOrNothing) {
  std::mt19937 rng(7);
  const std::vector<uint32_t> base = test::RandomPixels(rng, kW * kH);
  for (int zoom : {90, 200}) {
    for (int alpha : {255, 100}) {
      surface = base;
      ZoomBlitClipped(21, 5, 6, src.data(), kW, kH, 2, 3, 14, zoom, alpha, 9, 8, 17, 16);
      const std::vector<uint32_t> twoSteps = surface;
      surface.assign(kW * kH, kBack);
      ASSERT_TRUE(ZoomBlitOverBaseClipped(21, 5, 6, src.data(), kW, kH, 2, 3, 14, zoom, alpha, 9, 8,
                                          17, 16, base.data(), kW, kH));
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= 9 && x <= 17 && y >= 8 && y <= 16;
          ASSERT_EQ(surface[y * kW + x], inside ? twoSteps[y * kW + x] : kBack)
              << zoom << " " << alpha << " " << x << " " << y;
        }
      }
    }
  }
  surface.assign(kW * kH, kBack);
  // The rectangle covers columns 5 to 24 and rows 6 to 17. The refusals come from a left edge of
  // 4, a bottom of 18 and a zoom of 0, in that order; the one check of the surface after them
  // covers all three.
  EXPECT_FALSE(ZoomBlitOverBaseClipped(21, 5, 6, src.data(), kW, kH, 2, 3, 14, 90, 100, 4, 8, 17,
                                       16, base.data(), kW, kH));
  EXPECT_FALSE(ZoomBlitOverBaseClipped(21, 5, 6, src.data(), kW, kH, 2, 3, 14, 90, 100, 9, 8, 17,
                                       18, base.data(), kW, kH));
  EXPECT_FALSE(ZoomBlitOverBaseClipped(21, 5, 6, src.data(), kW, kH, 2, 3, 14, 0, 100, 9, 8, 17, 16,
                                       base.data(), kW, kH));
  EXPECT_EQ(surface, std::vector<uint32_t>(kW * kH, kBack));
}

}  // namespace
}  // namespace sf
