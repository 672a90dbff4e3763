#include "scene_effects/wipes/wipe_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "base/maths.h"
#include "graphics/image_banks.h"
#include "kernels/blend_vector.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_fixture.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

using WipeCellsTest = test::WipeStyleTest;
using test::Effects;
using test::kH;
using test::kUntouched;
using test::kW;

void SeedRandom(std::uint32_t seed) {
  EngineRandom = RandomState{};
  SeedCrtRandom(seed);
}

const WipeCellRecord* Cells() { return WipeWork.cells.As<const WipeCellRecord>(); }

// The grid places of the cells in their order, for cells of 16 x 16 (4 x 3 on the screen).
std::vector<int> Order() {
  std::vector<int> order;
  for (int k = 0; k < WipeWork.cellCount; ++k) {
    order.push_back(Cells()[k].dstY1 / 16 * 4 + Cells()[k].dstX1 / 16);
  }
  return order;
}

TEST_F(WipeCellsTest, OrdersByE1AndE6) {
  struct Case {
    int e1, e6;
    std::vector<int> order;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {1, 0, {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8}},
      {2, 0, {8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3}},
      {3, 0, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {4, 0, {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}},
      {5, 0, {3, 7, 11, 2, 6, 10, 1, 5, 9, 0, 4, 8}},
      {6, 0, {8, 4, 0, 9, 5, 1, 10, 6, 2, 11, 7, 3}},
      {7, 0, {11, 7, 3, 10, 6, 2, 9, 5, 1, 8, 4, 0}},
      {8, 0, {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11}},
      {16, 0, {0, 1, 2, 3, 7, 11, 10, 9, 8, 4, 5, 6}},
      {21, 0, {3, 2, 1, 0, 4, 8, 9, 10, 11, 7, 6, 5}},
      {99, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {0, 1, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {0, 2, {0, 11, 1, 10, 2, 9, 3, 8, 4, 7, 5, 6}},
      {0, 3, {0, 2, 4, 6, 8, 10, 1, 3, 5, 7, 9, 11}},
  };
  for (const Case& c : cases) {
    Begin(280, {c.e1, 16, 16, 0, 0, c.e6});
    EXPECT_EQ(Order(), c.order) << c.e1 << " " << c.e6;
    Finish();
  }
  // Random: one seed repeats, another differs.
  std::vector<std::vector<int>> runs;
  for (std::uint32_t seed : {3u, 3u, 4u}) {
    SeedRandom(seed);
    Begin(280, {24, 16, 16});
    runs.push_back(Order());
    Finish();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
}

// The next free cell found through the table is the one the plain scan finds.
TEST_F(WipeCellsTest, TheFastRandomOrderIsThePlainScansOrder) {
  constexpr int kCells = 40 * 30;
  for (std::uint32_t seed : {1u, 77u, 4096u}) {
    SeedRandom(seed);
    std::vector<int> expected(kCells);
    std::vector<bool> taken(kCells);
    for (int& cell : expected) {
      cell = static_cast<int>(GetRandom(2) % kCells);
      while (taken[cell]) cell = (cell + 1) % kCells;
      taken[cell] = true;
    }
    SeedRandom(seed);
    std::vector<int> order(kCells);
    WipeCellRandomOrder(kCells, order.data());
    EXPECT_EQ(order, expected) << seed;
  }
}

TEST_F(WipeCellsTest, StartOffsetsByE5) {
  // Cells of 9 x 16: the margins are (-9, -16)-(72, 63), the middle (31, 23); cell 0's centre is
  // (4, 7) and cell 11's the middle.
  struct Case {
    int e5, cornerX, cornerY, middleX, middleY;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},      {1, 27, 16, 0, 0},        {2, -13, -23, -40, -39},
      {10, 0, -23, 0, -39}, {14, -23, -23, -39, -39}, {18, 0, -23, 0, 40},
      {22, 0, 0, 0, -39},   {23, 0, 0, 0, 40},        {40, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Begin(280, {0, 9, 16, 0, c.e5});
    const WipeCellRecord& corner = Cells()[0];
    const WipeCellRecord& middle = Cells()[11];
    ASSERT_EQ(middle.dstX1 + 4, 31);
    if (c.e5 != 22 && c.e5 != 23) {
      EXPECT_EQ(corner.startX, c.cornerX) << c.e5;
      EXPECT_EQ(corner.startY, c.cornerY) << c.e5;
    }
    EXPECT_EQ(middle.startX, c.middleX) << c.e5;
    EXPECT_EQ(middle.startY, c.middleY) << c.e5;
    Finish();
  }
  // A tall rectangle: the diagonals run to the side margins.
  Begin(280, {0, 9, 16, 0, 14}, 400, kH, 32);
  EXPECT_EQ(Cells()[0].startX, -13);
  EXPECT_EQ(Cells()[0].startY, -13);
}

TEST_F(WipeCellsTest, CellsSwitchOneByOneOrFade) {
  // Sizes below 8 are 8.
  Begin(280, {0, 3, -5});
  EXPECT_EQ(WipeWork.cellCount, 8 * 6);
  Finish();

  // Plain, E4 = 0: a cell every 480 / 12 ms, at once.
  Begin(280, {0, 16, 16}, 480);
  Frame(100);
  std::vector<std::uint32_t> frame = Draw();
  EXPECT_EQ(frame[8 * kW + 40], New(40, 8));  // cell 2 started at 80
  EXPECT_EQ(frame[8 * kW + 50], Old(50, 8));  // cell 3 starts at 120
  Frame(20);
  EXPECT_EQ(Draw()[8 * kW + 50], Old(50, 8));
  Frame(1);
  EXPECT_EQ(Draw()[8 * kW + 50], New(50, 8));
  Finish();

  // Plain with E4: each cell fades in over 6 x 480 / 12 ms, one starting every 20 ms.
  Begin(280, {0, 16, 16, 1}, 480);
  Frame(120);
  frame = Draw();
  EXPECT_FALSE(IsNewPixel(frame[5 * kW + 5]) || IsOldPixel(frame[5 * kW + 5]));
  Frame(120);
  frame = Draw();
  EXPECT_EQ(frame[5 * kW + 5], New(5, 5));
  EXPECT_FALSE(IsNewPixel(frame[5 * kW + 20]) || IsOldPixel(frame[5 * kW + 20]));
  Finish();

  // 290: a cell is gone after its time.
  Begin(290, {0, 16, 16}, 480);
  Frame(100);
  frame = Draw();
  EXPECT_EQ(frame[8 * kW + 40], New(40, 8));
  EXPECT_EQ(frame[8 * kW + 50], Old(50, 8));
}

TEST_F(WipeCellsTest, APartialRedrawDrawsOnlyInsideItsClip) {
  const std::pair<int, Effects> styles[] = {
      {280, {16, 16, 16, 1, 1}}, {282, {0, 12, 10, 0, 9}},  {283, {8, 16, 16, 0, 22}},
      {285, {20, 8, 8, 1, 17}},  {291, {24, 16, 16, 1, 0}}, {294, {16, 16, 16, 0, 23, 2}},
  };
  for (const auto& [type, effects] : styles) ExpectPartialRedrawsMatch(type, effects);
}

// A new picture narrower than the screen: the settled cells draw only what it covers, grid row by
// grid row, and the old picture the rest (a spiral of 4 x 3 cells, ten settled: rows 0 and 2
// whole, row 1 at both ends).
TEST_F(WipeCellsTest, SettledCellsDrawOnlyWhatTheirPictureCovers) {
  constexpr int kNarrow = kW - 8;
  Begin(280, {16, 16, 16}, 480);
  BankEnsureSize(27, kNarrow, kH);
  for (int i = 0; i < kNarrow * kH; ++i) ImageBank[27].Pixels()[i] = 0xFF000000u | (i * 40503u);
  Frame(380);
  const std::vector<std::uint32_t> frame = Draw();
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool settled = y / 16 != 1 || x / 16 == 0 || x / 16 == 3;
      const std::uint32_t expected = !settled      ? Old(x, y)
                                     : x < kNarrow ? ImageBank[27].Pixels()[y * kNarrow + x]
                                                   : kUntouched;
      ASSERT_EQ(frame[y * kW + x], expected) << x << " " << y;
    }
  }
}

// At every vector level: the settled cells and the turned ones have a form for each.
TEST_F(WipeCellsTest, CellFramesMatchTheGoldenSheet) {
  std::vector<std::pair<int, Effects>> rows;
  for (int first : {280, 290}) {
    for (int type = first; type <= first + 5; ++type) rows.push_back({type, {16, 16, 16, 1, 1}});
  }
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SCOPED_TRACE(static_cast<int>(level));
    SetBlendVectorLevel(level);
    ExpectSheet("wipe_cells", rows);
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

}  // namespace
}  // namespace sf
