/*
 * Draws filled rectangles, lines, outlines and inverted shapes on small images and compares the
 * exact pixels that changed. A test takes a record from Record, adjusts its clip or mask, draws,
 * and then looks at the image through Picture or Changed or at single pixels. Drawing accumulates
 * in the fixture's image, so it is refilled with kBack between independent cases. The last two
 * tests need no image: they check the points of a line row by row and the mapping of coordinates
 * between two rectangles. Vector level, draw surface and mapping rectangles are globals, put back
 * after use.
 */
#include "graphics/fill_rect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics/draw_surface.h"
#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

constexpr int kW = 8, kH = 6;
constexpr uint32_t kBack = 0x07090909;  // B, G, R = 9, alpha 7

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | g << 8 | r << 16 | a << 24);
}

class FillRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    pixels.assign(kW * kH, kBack);
  }

  // Four clip values of -1 stand for the whole destination. The record points into pixels;
  // refilling that vector at the same size keeps its storage, so a record can be reused after a
  // refill.
  FillRectRecord Record(int x1, int y1, int x2, int y2, int alpha = 255) {
    FillRectRecord r{};
    r.pixels = pixels.data();
    r.width = kW;
    r.height = kH;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.red = 200;
    r.green = 100;
    r.blue = 50;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.alpha = alpha;
    return r;
  }

  // '#' for a changed pixel, '.' for an untouched one.
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) out += pixels[y * kW + x] == kBack ? '.' : '#';
      out += '\n';
    }
    return out;
  }

  std::vector<std::pair<int, int>> Changed() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (pixels[y * kW + x] != kBack) out.emplace_back(x, y);
      }
    }
    return out;
  }

  std::vector<uint32_t> pixels;
};

TEST_F(FillRectTest, OpaqueWritesTheWholePixelAndBlendsKeepTheAlpha) {
  FillRectColor(Record(1, 1, 2, 1));
  EXPECT_EQ(pixels[1 * kW + 1], Bgra(50, 100, 200, 255));
  EXPECT_EQ(pixels[1 * kW + 2], Bgra(50, 100, 200, 255));
  FillRectColor(Record(4, 4, 4, 4, 254));
  // 9 + trunc(254 * (k - 9) / 255) per colour byte; the alpha byte stays 7.
  EXPECT_EQ(pixels[4 * kW + 4], Bgra(49, 99, 199, 7));
  FillRectColor(Record(0, 0, 7, 5, 0));
  FillRectColor(Record(0, 0, 7, 5, 256));  // the low byte counts
  // Two opaque pixels and one blended; the two full-size fills add nothing, since alpha 0 and the
  // low byte of 256 both come to 0.
  EXPECT_EQ(Changed().size(), 3u);
}

TEST_F(FillRectTest, CornersInAnyOrderAndTheClipCutTheRectangle) {
  FillRectColor(Record(5, 4, 2, 1));
  const std::string ordered = Picture();
  pixels.assign(kW * kH, kBack);
  FillRectColor(Record(2, 1, 5, 4));
  EXPECT_EQ(Picture(), ordered);

  pixels.assign(kW * kH, kBack);
  FillRectRecord r = Record(-3, -3, 20, 20);
  r.clipX1 = 6;
  r.clipY1 = 4;
  r.clipX2 = 30;
  r.clipY2 = 30;
  FillRectColor(r);
  EXPECT_EQ(Picture(), "........\n........\n........\n........\n......##\n......##\n");
  pixels.assign(kW * kH, kBack);
  FillRectColor(Record(9, 0, 12, 3));  // wholly right of the destination
  EXPECT_TRUE(Changed().empty());
}

TEST_F(FillRectTest, MaskRepeatsFromItsOriginAndItsOffsetLimitsApply) {
  const uint8_t pattern[2 * 1] = {255, 0};  // 2 x 1: every other column
  FillRectRecord r = Record(0, 0, 7, 1);
  r.mask = {pattern, 0, 0, 2, 1, 1, 0, 0};  // column 0 of the pattern lies on x = 1
  FillRectColor(r);
  EXPECT_EQ(Picture(), ".#.#.#.#\n.#.#.#.#\n........\n........\n........\n........\n");
  EXPECT_EQ(pixels[1], Bgra(50, 100, 200, 255));  // v = 255 at alpha 255: opaque

  const struct {
    int shift, offset, invert;
    bool draws;
  } limits[] = {
      {0, 255, 0, true},          // offset 255: no mask, every pixel
      {0, 1000, 0, true},         // clamped to 255
      {0, -255, 0, false},        // the minimum: nothing
      {9, -255 * 256, 0, false},  // shift 9 acts as 8
      {0, 0, 1, true},            // inverted: the other columns
  };
  // The strength is the pattern byte shifted left, plus the offset. With the shift held to 8, 255
  // * 256 - 255 * 256 is 0 and nothing is drawn; a real shift of 9 would leave 65280 and draw.
  for (const auto& c : limits) {
    pixels.assign(kW * kH, kBack);
    r.mask.shift = c.shift;
    r.mask.offset = c.offset;
    r.mask.invert = c.invert;
    FillRectColor(r);
    EXPECT_EQ(!Changed().empty(), c.draws) << c.shift << " " << c.offset;
  }
  EXPECT_EQ(pixels[0], Bgra(50, 100, 200, 255));
  EXPECT_EQ(pixels[1], kBack);
}

TEST_F(FillRectTest, OpaqueFillIsTheSameAtEveryVectorLevel) {
  std::vector<uint32_t> scalar;
  const BlendVectorLevel levels[] = {BlendVectorLevel::kScalar, BlendVectorLevel::kSse2,
                                     BlendVectorLevel::kAvx2, BlendVectorLevel::kAvx512};
  for (BlendVectorLevel level : levels) {
    SetBlendVectorLevel(level);
    std::vector<uint32_t> big(37 * 9, kBack);
    // Spans shrink from 37 pixels to 15 and begin at twelve different columns, so vector loops
    // meet varied alignments and leftover pixels; the changing red tells the overlapping fills
    // apart.
    for (int x1 = 0; x1 < 12; ++x1) {
      FillRectRecord r = Record(x1, x1 % 9, 36 - x1, 8);
      r.pixels = big.data();
      r.width = 37;
      r.height = 9;
      r.red = x1 * 20;
      FillRectColor(r);
    }
    if (scalar.empty()) scalar = big;
    EXPECT_EQ(big, scalar) << static_cast<int>(level);
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

std::vector<std::pair<int, int>> Pts(std::initializer_list<std::pair<int, int>> p) { return p; }

TEST_F(FillRectTest, LinesDrawTheirExactPixels) {
  const struct {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;  // sorted by row, then column
  } cases[] = {
      {0, 0, 2, 1, Pts({{0, 0}, {1, 1}, {2, 1}})},
      {0, 0, 5, 2, Pts({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}})},
      {0, 0, 4, 1, Pts({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}})},
      {4, 1, 0, 0, Pts({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}})},  // the tie falls the other way
      {3, 3, 3, 3, Pts({{3, 3}})},
      {1, 4, 4, 4, Pts({{1, 4}, {2, 4}, {3, 4}, {4, 4}})},
      {0, 0, 2, 2, Pts({{0, 0}, {1, 1}, {2, 2}})},
      {-5, 2, 20, 2, Pts({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}})},
  };
  for (const auto& c : cases) {
    pixels.assign(kW * kH, kBack);
    // The order of the ends matters here, unlike the corners of a fill. A tie goes to the row
    // nearer the end point: at x = 2 the exact height is 0.5, which gives row 1 from (0,0) to
    // (4,1) but row 0 the other way.
    DrawLine(Record(c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(Changed(), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(FillRectTest, MaskedLineUsesEachPixelsOwnPatternPosition) {
  const uint8_t pattern[3 * 2] = {255, 0, 0, 0, 255, 0};
  for (const auto& ends : {std::pair{0, 7}, std::pair{7, 0}}) {
    pixels.assign(kW * kH, kBack);
    FillRectRecord r = Record(ends.first, 0, ends.second, 5);
    r.mask = {pattern, 0, 0, 3, 2, -1, 1, 0};
    DrawLine(r);
    for (const auto& [x, y] : Changed()) {
      // C++ remainders take the sign of the dividend, so y = 0 gives (0 - 1) % 2 = -1; adding 2
      // and reducing again gives row 1.
      const int col = ((x + 1) % 3 + 3) % 3, row = ((y - 1) % 2 + 2) % 2;
      EXPECT_EQ(pattern[row * 3 + col], 255) << x << "," << y;
    }
    EXPECT_FALSE(Changed().empty());
  }
}

TEST_F(FillRectTest, OutlinesNeverBlendACornerTwice) {
  const struct {
    int y2;
    const char* picture;
  } cases[] = {
      {1, ".####...\n........\n........\n........\n........\n........\n"},
      {2, ".####...\n.####...\n........\n........\n........\n........\n"},
      {3, ".####...\n.#..#...\n.####...\n........\n........\n........\n"},
  };
  for (const auto& c : cases) {
    pixels.assign(kW * kH, kBack);
    // y2 in the table is a height, so the last row is c.y2 - 1. The partial alpha exposes a second
    // blend: blue would go on from 29 to 29 + trunc(128 * 21 / 255) = 39.
    FillRectRecord r = Record(1, 0, 4, c.y2 - 1, 128);
    DrawRectOutline(r);
    EXPECT_EQ(Picture(), c.picture);
    // Every changed pixel was blended once: 9 + trunc(128 * (50 - 9) / 255) = 29.
    for (const auto& [x, y] : Changed()) EXPECT_EQ(pixels[y * kW + x] & 0xFF, 29u) << x << "," << y;
  }
}

TEST_F(FillRectTest, InvertingTwiceRestoresEveryPixel) {
  std::mt19937 rng(11);
  const std::vector<uint32_t> before = test::RandomPixels(rng, kW * kH);
  pixels = before;
  DrawInvertLine(pixels.data(), kW, kH, -3, 7, 9, -2, -1, -1, -1, -1);
  EXPECT_NE(pixels, before);
  for (int i = 0; i < kW * kH; ++i) EXPECT_EQ(pixels[i] >> 24, before[i] >> 24);
  // The same ends in the same order hit the same pixels, and inverting the colour bits a second
  // time undoes the first.
  DrawInvertLine(pixels.data(), kW, kH, -3, 7, 9, -2, -1, -1, -1, -1);
  EXPECT_EQ(pixels, before);

  // The outline call takes its image and clip from these globals. They are cleared at the end
  // because the fixture's pixels are gone after the test.
  DrawSurface = {pixels.data(), kW, kH};
  DrawClip = {1, 1, 6, 4};
  DrawInvertRectOutline(0, 0, 7, 5);  // every edge lies outside the clip
  EXPECT_EQ(pixels, before);
  DrawInvertRectOutline(0, 0, 3, 3);  // the bottom and right edges lie inside it
  EXPECT_EQ(pixels[0], before[0]);
  EXPECT_EQ(pixels[3 * kW + 2], before[3 * kW + 2] ^ 0x00FFFFFFu);
  DrawInvertRectOutline(0, 0, 3, 3);
  EXPECT_EQ(pixels, before);
  DrawSurface = {};
  DrawClip = {};
}

TEST(BuildLinePoints, OnePointPerRowFromEitherSide) {
  int32_t points[8] = {};
  EXPECT_EQ(BuildLinePoints(0, 0, 5, 2, points, 2, 0), 0);  // capacity dy
  EXPECT_EQ(BuildLinePoints(0, 0, 5, 2, points, 3, 0), 3);
  EXPECT_EQ(std::vector<int32_t>(points, points + 6), (std::vector<int32_t>{0, 0, 2, 1, 4, 2}));
  // The last argument picks the side of a row's run: the line covers x 0 and 1 in row 0, so 0
  // stores x = 0 and 1 stores x = 1.
  EXPECT_EQ(BuildLinePoints(0, 0, 5, 2, points, 3, 1), 3);
  EXPECT_EQ(std::vector<int32_t>(points, points + 6), (std::vector<int32_t>{1, 0, 3, 1, 5, 2}));
  EXPECT_EQ(BuildLinePoints(5, 2, 0, 0, points, 3, 0), 3);  // walking up: rows from y1 to y2
  EXPECT_EQ(std::vector<int32_t>(points, points + 6), (std::vector<int32_t>{4, 2, 2, 1, 0, 0}));
  EXPECT_EQ(BuildLinePoints(7, 4, 2, 4, points, 1, 0), 1);
  EXPECT_EQ(std::vector<int32_t>(points, points + 2), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(BuildLinePoints(7, 4, 2, 4, points, 1, 1), 1);
  EXPECT_EQ(points[0], 7);
  EXPECT_EQ(BuildLinePoints(1, 3, 1, 0, points, 4, 1), 4);
  EXPECT_EQ(std::vector<int32_t>(points, points + 8),
            (std::vector<int32_t>{1, 3, 1, 2, 1, 1, 1, 0}));
}

TEST(MapPointBetweenRects, ScalesAnAxisOnlyWhenItsSizesDiffer) {
  // The source's left, right, top and bottom come first, then the target's; edges are inclusive. x
  // = 29 becomes 100 + (29 - 10) * 40 / 20 = 138, one short of the right edge 139.
  MsgWinMapRects = {10, 29, 0, 9, 100, 139, 50, 59, 1};  // x: 20 -> 40 pixels; y: 10 -> 10
  int32_t x1 = 10, y1 = 3, x2 = 29, y2 = 7;
  MapPointBetweenRects(x1, y1, x2, y2);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(x2, 138);
  EXPECT_EQ(y1, 3);  // equal sizes: unchanged, no shift either
  EXPECT_EQ(y2, 7);
  // The smaller value of a pair still counts as the left edge, so 15 maps to 100 + 5 * 2 = 110.
  MsgWinMapRects = {29, 10, 0, 9, 139, 100, 50, 59, 1};  // corners reversed
  x1 = 15;
  MapPointBetweenRects(x1, y1, x2, y2);
  EXPECT_EQ(x1, 110);
  MsgWinMapRects = {};
}

}  // namespace
}  // namespace sf
