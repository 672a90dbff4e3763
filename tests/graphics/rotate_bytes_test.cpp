/*
 * Draws a small byte mask into a cleared 30 x 24 buffer and checks where each level lands after
 * scaling, mirroring, turning and cutting. The tests share one helper that calls RotateBlitBytes
 * and scans the result for the box of non-zero pixels, and most expectations are read relative to
 * that box. No mask level is 0, so a zero pixel means untouched, and a blank result is recognised
 * by a right edge of -1.
 */
#include "graphics/rotate_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace sf {
namespace {

constexpr int kW = 30, kH = 24, kMaskW = 6, kMaskH = 4;

// Levels that tell their column and row apart: 10 * (row + 1) + column + 1.
std::vector<uint8_t> Mask() {
  std::vector<uint8_t> mask(kMaskW * kMaskH);
  for (int y = 0; y < kMaskH; ++y) {
    for (int x = 0; x < kMaskW; ++x)
      mask[y * kMaskW + x] = static_cast<uint8_t>(10 * (y + 1) + x + 1);
  }
  return mask;
}

struct Drawn {
  std::vector<uint8_t> pixels;
  // Starts inverted, so the first non-zero pixel sets all four edges through min and max, and x2
  // stays -1 when nothing was drawn.
  int x1 = kW, y1 = kH, x2 = -1, y2 = -1;  // box of the changed pixels
  uint8_t At(int x, int y) const { return pixels[y * kW + x]; }
};

// Draws the mask with its centre (3, 2) on (15, 12) into a cleared buffer.
Drawn Draw(int angle, int zoomX, int zoomY, int posX = 15, int posY = 12) {
  const std::vector<uint8_t> mask = Mask();
  Drawn d{std::vector<uint8_t>(kW * kH, 0)};
  RotateBlitBytes(d.pixels.data(), kH, mask.data(), kMaskW, kMaskH, 3, 2, kW, posX, posY, angle,
                  zoomX, zoomY);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (d.At(x, y) == 0) continue;
      d.x1 = std::min(d.x1, x);
      d.y1 = std::min(d.y1, y);
      d.x2 = std::max(d.x2, x);
      d.y2 = std::max(d.y2, y);
    }
  }
  return d;
}

TEST(RotateBlitBytes, OneToOneCopiesTheMaskUnchanged) {
  const std::vector<uint8_t> mask = Mask();
  const Drawn d = Draw(0, 1000, 1000);
  // A zoom of 1000 is one to one, so with mask point (3, 2) on (15, 12) the left edge is 15 - 3 =
  // 12 and the top 12 - 2 = 10.
  EXPECT_EQ(d.x1, 12);
  EXPECT_EQ(d.y1, 10);
  EXPECT_EQ(d.x2, 17);
  EXPECT_EQ(d.y2, 13);
  for (int y = 0; y < kMaskH; ++y) {
    for (int x = 0; x < kMaskW; ++x) EXPECT_EQ(d.At(12 + x, 10 + y), mask[y * kMaskW + x]);
  }
}

TEST(RotateBlitBytes, ZoomRepeatsOrDropsBytesAndIsLimited) {
  const Drawn twice = Draw(0, 2000, 2000);
  EXPECT_EQ(twice.x2 - twice.x1 + 1, 11);  // (6 - 1) x 2 + 1 columns
  EXPECT_EQ(twice.y2 - twice.y1 + 1, 7);
  // 6 samples over 11 pixels: the first once, then each twice; rows 0, 0, 1, 1, 2, 2, 3.
  const uint8_t firstRow[11] = {11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16};
  for (int x = 0; x < 11; ++x) {
    EXPECT_EQ(twice.At(twice.x1 + x, twice.y1), firstRow[x]);
    EXPECT_EQ(twice.At(twice.x1 + x, twice.y1 + 1), firstRow[x]);
  }
  EXPECT_EQ(twice.At(twice.x1, twice.y2), 41);

  const Drawn half = Draw(0, 500, 500);
  // 6 samples over 4 pixels (corners 13.5 and 16 truncated), 4 rows over 2.
  EXPECT_EQ(half.x2 - half.x1 + 1, 4);
  EXPECT_EQ(half.y2 - half.y1 + 1, 2);
  const uint8_t halfRow[4] = {12, 13, 15, 16};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(half.At(half.x1 + x, half.y1), halfRow[x]);
  // Level 32 is mask row 2, column 1, so the second drawn row comes from the third mask row, with
  // row 1 dropped.
  EXPECT_EQ(half.At(half.x1, half.y2), 32);

  // Both zooms lie beyond the limit and must give the same picture, here under a 30 degree turn.
  EXPECT_EQ(Draw(300, 30000, 30000).pixels, Draw(300, 20000, 20000).pixels);
  EXPECT_EQ(Draw(0, 0, 1000).x2, -1);
  EXPECT_EQ(Draw(0, 1000, 0).x2, -1);
}

TEST(RotateBlitBytes, NegativeZoomsMirror) {
  const std::vector<uint8_t> mask = Mask();
  const Drawn x = Draw(0, -1000, 1000);
  const Drawn y = Draw(0, 1000, -1000);
  for (int row = 0; row < kMaskH; ++row) {
    for (int col = 0; col < kMaskW; ++col) {
      // Counting columns back from the right edge undoes the mirror, so mask column 0 is expected
      // at x2 and column 5 at x2 - 5.
      EXPECT_EQ(x.At(x.x2 - col, x.y1 + row), mask[row * kMaskW + col]);
      EXPECT_EQ(y.At(y.x1 + col, y.y2 - row), mask[row * kMaskW + col]);
    }
  }
}

TEST(RotateBlitBytes, QuarterTurnIsClockwiseAndLeavesTheRestAlone) {
  const Drawn d = Draw(900, 1000, 1000);
  // The turned box has the mask's sides exchanged, about 4 wide and 6 high, with one pixel of
  // tolerance for rounding.
  EXPECT_NEAR(d.x2 - d.x1 + 1, kMaskH, 1);
  EXPECT_NEAR(d.y2 - d.y1 + 1, kMaskW, 1);
  // The mask's top row (levels 11..16) lands on the right, its bottom row (41..46) on the left.
  int top = 0, bottom = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int level = d.At(x, y);
      if (x < d.x1 || x > d.x2 || y < d.y1 || y > d.y2) {
        EXPECT_EQ(level, 0);
      } else if (level >= 11 && level <= 16) {
        EXPECT_GE(x, d.x2 - 1) << level;
        ++top;
      } else if (level >= 41 && level <= 46) {
        EXPECT_LE(x, d.x1 + 1) << level;
        ++bottom;
      }
    }
  }
  // Without these counts the loop would also pass if neither row had been drawn at all.
  EXPECT_GT(top, 0);
  EXPECT_GT(bottom, 0);
}

TEST(RotateBlitBytes, MasksOutsideTheBufferDrawNothingAndEdgesAreCut) {
  for (auto [x, y] :
       {std::pair{-20, 12}, std::pair{60, 12}, std::pair{15, -20}, std::pair{15, 60}}) {
    EXPECT_EQ(Draw(0, 1000, 1000, x, y).x2, -1);
    EXPECT_EQ(Draw(450, 1000, 1000, x, y).x2, -1);
  }
  const Drawn cut = Draw(0, 1000, 1000, 1, 1);  // columns -2..3, rows -1..2
  // Pixel (0, 0) is 2 columns and 1 row into the mask, which is level 23.
  EXPECT_EQ(cut.At(0, 0), Mask()[1 * kMaskW + 2]);
  for (int angle : {1, 450, 1350, 2700, 3599}) Draw(angle, 7000, 3000, 2, 3);
}

}  // namespace
}  // namespace sf
