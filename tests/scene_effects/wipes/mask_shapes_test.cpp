#include "scene_effects/wipes/mask_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/maths.h"
#include "base/memory.h"
#include "support/golden_picture.h"

namespace sf {
namespace {

// The random blocks draw from the engine's generator: its state, the wait clock it mixes in and
// the C runtime's seed all set.
void SeedRandom(std::uint32_t seed) {
  EngineRandom = RandomState{};
  WaitClock = 1000;
  SeedCrtRandom(seed);
}

class MaskShapesTest : public ::testing::Test {
 protected:
  void SetUp() override { MemStartUp(); }
  void TearDown() override {
    Free();
    WaitClock = 0;
    EngineRandom = RandomState{};
    MemReportLeaks();
  }
  void Free() {
    MemFree(mask.block);
    mask = {};
  }
  int At(int x, int y) const { return mask.block.As<const std::uint8_t>()[y * mask.width + x]; }
  std::vector<int> Bytes() const {
    const auto* p = mask.block.As<const std::uint8_t>();
    return std::vector<int>(p, p + mask.width * mask.height);
  }
  // A blank mask for the primitives.
  void Blank(int w, int h) {
    MemAlloc(mask.block, w * h, "VYKMASK");
    mask.width = w;
    mask.height = h;
  }
  MaskImage mask{};
};

// Every shape at a small size, byte for byte, as grey pictures.
TEST_F(MaskShapesTest, EveryShapeMatchesItsGoldenMask) {
  struct Case {
    int shape, param1, width, height, orient, param2, param3;
  };
  const Case cases[] = {
      {0, 3, 0, 0, 0, 0, 2},     {1, 0, 40, 24, 0, 1, 0},  {2, 3, 40, 24, 1, 0, 0},
      {3, 0, 0, 0, 0, 5, 0},     {4, 0, 40, 24, 0, 0, 0},  {5, 2, 0, 0, 0, 0, 3},
      {6, 2, 0, 0, 0, 0, 2},     {7, 3, 0, 0, 0, 0, 1},    {8, 5, 40, 24, 2, 0, 0},
      {9, 0, 12, 10, 1, 0, 0},   {10, 0, 40, 24, 0, 0, 0}, {11, 0, 40, 24, 0, 0, 0},
      {12, 0, 40, 24, 0, 0, 0},  {13, 0, 41, 23, 0, 0, 0}, {14, 0, 41, 24, 1, 0, 0},
      {15, 0, 12, 10, 0, 0, 0},  {16, 6, 40, 24, 0, 5, 0}, {17, 0, 40, 24, 0, 0, 0},
      {18, 13, 40, 24, 0, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    SeedRandom(7);
    ASSERT_EQ(
        MaskDrawShape(c.shape, c.param1, mask, c.width, c.height, c.orient, c.param2, c.param3), 1);
    std::vector<std::uint32_t> grey(mask.width * mask.height);
    for (std::size_t i = 0; i < grey.size(); ++i) {
      const std::uint32_t v = mask.block.As<const std::uint8_t>()[i];
      grey[i] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    char name[32];
    std::snprintf(name, sizeof name, "mask_shape_%02d", c.shape);
    EXPECT_TRUE(test::MatchesGoldenPicture(name, grey.data(), mask.width, mask.height));
    Free();
  }
}

TEST_F(MaskShapesTest, SmallTilesAndOddMiddles) {
  // Shape 3 with no bar length: a tile of four, two at once and two at the end.
  ASSERT_EQ(MaskDrawShape(kMaskBars, 0, mask, 40, 24, 0, 0, 0), 1);
  EXPECT_EQ(mask.width, 4);
  EXPECT_EQ(Bytes(), (std::vector<int>{255, 255, 0, 0}));
  Free();
  ASSERT_EQ(MaskDrawShape(kMaskBars, 0, mask, 40, 24, 1, 0, 0), 1);
  EXPECT_EQ(mask.height, 4);
  EXPECT_EQ(Bytes(), (std::vector<int>{255, 255, 0, 0}));
  Free();
  // Shape 14 over an odd length: the middle keeps 0, the ends change first.
  ASSERT_EQ(MaskDrawShape(kMaskBothEnds, 0, mask, 9, 30, 1, 0, 0), 1);
  EXPECT_EQ(Bytes(), (std::vector<int>{255, 191, 127, 63, 0, 63, 127, 191, 255}));
}

TEST_F(MaskShapesTest, RandomBlocksFillTheSmallRegionsAndLeaveTheRestForLast) {
  // An 8 x 8 grid: 16 regions of 2 x 2 cells, every cell drawn with a distinct step.
  SeedRandom(3);
  ASSERT_EQ(MaskDrawShape(kMaskRandomBlocks, 2, mask, 16, 16, 0, 2, 0), 1);
  std::vector<int> levels;
  for (int cy = 0; cy < 8; ++cy) {
    for (int cx = 0; cx < 8; ++cx) levels.push_back(At(cx * 2 + 1, cy * 2 + 1));
  }
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels.front(), 3);  // 255 - (63 * 2^24 / 64 >> 16)
  EXPECT_EQ(levels.back(), 255);
  EXPECT_EQ(std::unique(levels.begin(), levels.end()), levels.end());
  Free();
  // A 10 x 10 grid: regions of 2 and 3 cells a side; after 100 placements 12 cells of the
  // 3 x 3 regions are still free, and the 2 x 2 regions are full.
  for (std::uint32_t seed : {1u, 99u}) {
    SeedRandom(seed);
    ASSERT_EQ(MaskDrawShape(kMaskRandomBlocks, 3, mask, 30, 30, 0, 3, 0), 1);
    int free = 0;
    for (int cy = 0; cy < 10; ++cy) {
      for (int cx = 0; cx < 10; ++cx) {
        if (At(cx * 3, cy * 3) != 0) continue;
        ++free;
        // Region columns and rows are 2, 3, 2, 3 cells: free cells lie in the 3-cell ones.
        EXPECT_TRUE((cx >= 2 && cx < 5) || cx >= 7) << cx;
        EXPECT_TRUE((cy >= 2 && cy < 5) || cy >= 7) << cy;
      }
    }
    EXPECT_EQ(free, 12);
    Free();
  }
}

// Each blade runs from level 254 at its first edge to 0 at its last, but on a small mask the
// first few steps land on the same pixel, so the top levels are not all reached.
TEST_F(MaskShapesTest, TheFanOfThirtyTwoBladesHasNoLevel255) {
  for (const int size : {64, 1000}) {
    ASSERT_EQ(MaskDrawShape(kMaskFan, 0, mask, size, size * 3 / 4, 0, 3, 0), 1);
    const std::vector<int> bytes = Bytes();
    const int top = *std::max_element(bytes.begin(), bytes.end());
    EXPECT_LT(top, 255);
    EXPECT_GT(top, 240);
    EXPECT_LT(*std::min_element(bytes.begin(), bytes.end()), 8);
    Free();
  }
}

TEST_F(MaskShapesTest, TheCrossTakesEachPixelsDistanceFromItsQuadrantsInnerCorner) {
  struct Case {
    int param1, param3;
  };
  // Centred (0, 0), off-centre, and a centre outside the mask.
  for (const Case& c : {Case{0, 0}, Case{7, 15}, Case{-6, 30}}) {
    SCOPED_TRACE(c.param1);
    ASSERT_EQ(MaskDrawShape(kMaskCross, c.param1, mask, 24, 20, 0, 0, c.param3), 1);
    const int cx = c.param1 == 0 ? 12 : c.param1, cy = c.param3 == 0 ? 10 : c.param3;
    int n = std::max(std::abs(24 - cx), std::abs(20 - cy));
    if (cx > 0) n = std::max(n, cx);
    if (cy > 0) n = std::max(n, cy);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 24; ++x) {
        const int dx = x <= cx ? cx - x : x - cx - 1;
        const int dy = y <= cy ? cy - y : y - cy - 1;
        const int k = std::min({dx, dy, n - 1});
        ASSERT_EQ(At(x, y), (k * (65536 / n)) >> 8) << x << "," << y;
      }
    }
    Free();
  }
  // A centre so far off that every level rounds to 0, and extreme values, draw within the mask.
  ASSERT_EQ(MaskDrawShape(kMaskCross, INT_MAX, mask, 24, 20, 0, 0, INT_MIN), 1);
  const std::vector<int> bytes = Bytes();
  EXPECT_EQ(*std::max_element(bytes.begin(), bytes.end()), 0);
  Free();
  ASSERT_EQ(MaskDrawShape(kMaskPinwheel, -100000, mask, 24, 20, 0, 0, 100000), 1);
}

TEST_F(MaskShapesTest, TheDiagonalSweepsFromTheTopRightForOtherOrientations) {
  ASSERT_EQ(MaskDrawShape(kMaskDiagonal, 0, mask, 20, 12, 0, 0, 0), 1);
  const std::vector<int> fromLeft = Bytes();
  EXPECT_EQ(At(0, 0), 255);
  EXPECT_EQ(At(19, 11), 255 - ((30 * (65536 / 31)) >> 8));
  Free();
  ASSERT_EQ(MaskDrawShape(kMaskDiagonal, 0, mask, 20, 12, 1, 0, 0), 1);
  EXPECT_EQ(Bytes(), fromLeft);
  Free();
  for (int orient : {2, -1}) {
    ASSERT_EQ(MaskDrawShape(kMaskDiagonal, 0, mask, 20, 12, orient, 0, 0), 1);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 20; ++x) ASSERT_EQ(At(x, y), fromLeft[y * 20 + 19 - x]) << orient;
    }
    Free();
  }
}

TEST_F(MaskShapesTest, ATriangleSplitAtItsMiddleRowFillsThatRowOnce) {
  Blank(12, 10);
  // Top (2, 0), middle (0, 4), bottom (10, 8): the middle row runs from the middle vertex to the
  // long edge, which crosses row 4 at x 6.
  MaskFillTriangle(mask, 2, 0, 0, 4, 10, 8, 9);
  auto row = [&](int y) {
    std::string s;
    for (int x = 0; x < 12; ++x) s += At(x, y) != 0 ? '#' : '.';
    return s;
  };
  EXPECT_EQ(row(0), "..#.........");
  EXPECT_EQ(row(4), "#######.....");
  EXPECT_EQ(row(8), ".........##.");
  EXPECT_EQ(row(9), "............");
  // Two vertices on one row: one fill from the third.
  Free();
  Blank(12, 10);
  MaskFillTriangle(mask, 0, 6, 8, 6, 4, 2, 7);
  EXPECT_EQ(row(2), "....#.......");
  EXPECT_EQ(row(6), "#########...");
  EXPECT_EQ(row(7), "............");
}

TEST_F(MaskShapesTest, PrimitivesStayInsideTheMask) {
  Blank(10, 8);
  MaskDrawLine(mask, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 200);
  MaskDrawLine(mask, -50, 3, 50, 3, 100);
  MaskDrawRectOutline(mask, -3, -3, 20, 20, 50);
  MaskFillRect(mask, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 10);
  MaskFillTriangle(mask, -1000000, -1000000, 1000000, 5, 3, 1000000, 20);
  MaskFillBetweenEdges(mask, 5, -100, -300, 300, 300, 300, 30);
  for (int v : Bytes()) EXPECT_NE(v, 0);
  // A line's end points are both drawn, and a steep one steps once per row.
  Free();
  Blank(10, 8);
  MaskDrawLine(mask, 1, 0, 4, 7, 255);
  int count = 0;
  for (int v : Bytes()) count += v != 0;
  EXPECT_EQ(count, 8);
  EXPECT_EQ(At(1, 0), 255);
  EXPECT_EQ(At(4, 7), 255);
}

TEST_F(MaskShapesTest, MasksThatCannotBeMadeLeaveNoBlock) {
  EXPECT_EQ(MaskDrawShape(kMaskConcentric, 0, mask, 0, 24, 0, 0, 0), 0);
  EXPECT_EQ(MaskDrawShape(kMaskLinearRamp, 0, mask, 5, -3, 0, 0, 0), 0);
  EXPECT_EQ(MaskDrawShape(kMaskOffsetRamps, 0, mask, INT_MAX, 8, 0, 0, 0), 0);
  EXPECT_EQ(MaskDrawShape(19, 0, mask, 40, 24, 0, 0, 0), 0);
  EXPECT_EQ(mask.block.data, nullptr);
  MemInjectFailures(3);
  EXPECT_EQ(MaskDrawShape(kMaskDiagonal, 0, mask, 40, 24, 0, 0, 0), 0);
  EXPECT_EQ(mask.block.handle, 0u);
  EXPECT_EQ(mask.width, 0);
}

}  // namespace
}  // namespace sf
