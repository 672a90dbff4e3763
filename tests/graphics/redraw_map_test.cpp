/*
 * Checks the map of 8 x 8 pixel cells that records which parts of the screen need redrawing, and
 * the list of rectangles built from it. Marking sets cells, clearing resets them, and
 * RedrawBuildRectList joins the set cells into rectangles, appends those to RedrawRectList and
 * leaves the map empty. Map and list are globals shared by the tests, so the fixture releases both
 * after each one. Most tests write or read the cells as text, which lets a case show its whole map
 * at a glance.
 */
#include "graphics/redraw_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/gameexe_config.h"

namespace sf {
namespace {

// A redraw map for a small screen, freed with the rectangle list after each test.
class RedrawMapTest : public ::testing::Test {
 protected:
  // Also runs after tests that create no map or list, so both frees must accept having nothing to
  // free. Resetting the record clears the count and capacity along with the block.
  void TearDown() override {
    RedrawMapFree();
    MemFree(RedrawRectList.block);
    RedrawRectList = {};
  }

  // The map as rows of '0' and '1', separated by '/'.
  static std::string Cells() {
    std::string out;
    const auto* cells = RedrawMap.cells.As<const uint8_t>();
    for (int cy = 0; cy < RedrawMap.rows; ++cy) {
      if (cy > 0) out += '/';
      for (int cx = 0; cx < RedrawMap.columns; ++cx) {
        out += cells[cy * RedrawMap.columns + cx] != 0 ? '1' : '0';
      }
    }
    return out;
  }

  // Writes the cells directly, without the marking code. Slashes are skipped and may be left out,
  // but there must be no more digits than the map has cells, since nothing checks the index.
  static void SetCells(const std::string& rows) {
    auto* cells = RedrawMap.cells.As<uint8_t>();
    int i = 0;
    for (char c : rows) {
      if (c != '/') cells[i++] = c == '1' ? 1 : 0;
    }
  }

  static std::vector<RedrawRect> Rects() {
    if (RedrawRectList.block.handle == 0) return {};
    return {RedrawRectList.Items(), RedrawRectList.Items() + RedrawRectList.count};
  }
};

TEST_F(RedrawMapTest, MapSizeRoundsUpToWholeCells) {
  // 636 / 8 is 79.5 and 474 / 8 is 59.25; the partial cells at the right and bottom edges count as
  // whole ones.
  RedrawMapCreate(636, 474);
  EXPECT_EQ(RedrawMap.columns, 80);
  EXPECT_EQ(RedrawMap.rows, 60);
}

TEST_F(RedrawMapTest, MarkSetsEveryCellTheRectangleTouches) {
  RedrawMapCreate(32, 24);  // 4 x 3 cells
  struct Case {
    int x1, y1, x2, y2;
    const char* cells;
  };
  // Corners are inclusive: 7 to 8 touches cells 0 and 1. A rectangle wholly outside must be
  // dropped before cutting it to the screen, or -50 to -1 would end up marking cell 0.
  const Case cases[] = {
      {5, 5, 5, 5, "1000/0000/0000"},
      {7, 0, 8, 0, "1100/0000/0000"},
      {-50, -50, -1, -1, "0000/0000/0000"},
      {10, 20, 0, 0, "1100/1100/1100"},  // corners in either order
      {0, 0, 10, 20, "1100/1100/1100"},
      {30, 23, 500, 500, "0000/0000/0001"},  // cut to the screen
      {32, 0, 40, 5, "0000/0000/0000"},
  };
  for (const Case& c : cases) {
    // Marks add to what is set, so each case starts from an empty map.
    SetCells("0000/0000/0000");
    RedrawMarkRect(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Cells(), c.cells) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(RedrawMapTest, ClearTakesOnlyCellsWhollyInside) {
  RedrawMapCreate(32, 24);
  struct Case {
    int x1, y1, x2, y2;
    const char* cells;
  };
  // Clearing rounds inward where marking rounds outward, because a partly covered cell still has
  // pixels to redraw. From 4 to 20 only cell 1, pixels 8 to 15, lies wholly inside; from 4 to 12
  // none does.
  const Case cases[] = {
      {0, 0, 15, 15, "0011/0011/1111"},
      {4, 4, 20, 20, "1111/1011/1111"},
      {4, 0, 12, 7, "1111/1111/1111"},
      {15, 15, 0, 0, "0011/0011/1111"},          // corners in either order
      {-100, -100, 100, 100, "0000/0000/0000"},  // beyond the screen
  };
  for (const Case& c : cases) {
    SetCells("1111/1111/1111");
    RedrawClearRect(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Cells(), c.cells) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(RedrawMapTest, MergeTakesRunsAcrossThenRowsBelow) {
  RedrawMapCreate(32, 24);
  // Cells 0 and 1 of the top row go down one row and stop, as cell 0 is clear in the third. Cell 3
  // does the same. What remains is cell 2 over two rows, then cell 1 in the last row.
  SetCells("1101/1111/0110");
  RedrawBuildRectList();
  const std::vector<RedrawRect> expected = {
      {0, 0, 15, 15}, {24, 0, 31, 15}, {16, 8, 23, 23}, {8, 16, 15, 23}};
  EXPECT_EQ(Rects(), expected);
  EXPECT_EQ(Cells(), "0000/0000/0000");

  // Appended to what the list holds.
  SetCells("0000/0000/0001");
  RedrawBuildRectList();
  ASSERT_EQ(RedrawRectList.count, 5);
  EXPECT_EQ(Rects()[4], (RedrawRect{24, 16, 31, 23}));

  // A run of eight to sixteen cells, short of the whole width, is cleared to its last cell.
  RedrawMapFree();
  RedrawMapCreate(160, 24);  // 20 x 3 cells
  SetCells("01111111111110000000/01111111111110000000/00000000000000000000");
  RedrawBuildRectList();
  // Cells 1 to 12 over two rows: 1 * 8 = 8 to 13 * 8 - 1 = 103 across, 0 to 15 down.
  EXPECT_EQ(Rects().back(), (RedrawRect{8, 0, 103, 15}));
  EXPECT_EQ(Cells(), "00000000000000000000/00000000000000000000/00000000000000000000");
}

TEST_F(RedrawMapTest, MergeCutsTheLastCellsToTheScreen) {
  RedrawMapCreate(636, 474);
  SetCells(std::string(80 * 60, '1'));
  RedrawBuildRectList();
  // Whole cells would end at 639 and 479, outside the screen.
  EXPECT_EQ(Rects(), (std::vector<RedrawRect>{{0, 0, 635, 473}}));

  MemFree(RedrawRectList.block);
  RedrawRectList = {};
  // The map is empty after the build and can be marked again without creating it anew.
  RedrawMarkRect(635, 0, 635, 0);
  RedrawMarkRect(0, 473, 0, 473);
  RedrawBuildRectList();
  EXPECT_EQ(Rects(), (std::vector<RedrawRect>{{632, 0, 635, 7}, {0, 472, 7, 473}}));
}

TEST_F(RedrawMapTest, MergeGrowsTheListPastFiveHundredTwelve) {
  RedrawMapCreate(640, 480);
  // 513 cells that touch no other: every second cell of every second row.
  for (int k = 0; k < 513; ++k) {
    // A step of 16 pixels leaves a clear cell between marks in both directions, so nothing joins.
    // Index 512 is column 32 of row 12, hence x = 512 and y = 192.
    const int x = (k % 40) * 16, y = (k / 40) * 16;
    RedrawMarkRect(x, y, x, y);
  }
  RedrawBuildRectList();
  ASSERT_EQ(RedrawRectList.count, 513);
  EXPECT_EQ(RedrawRectList.capacity, 1024);
  EXPECT_EQ(Rects()[0], (RedrawRect{0, 0, 7, 7}));
  EXPECT_EQ(Rects()[511], (RedrawRect{496, 192, 503, 199}));
  EXPECT_EQ(Rects()[512], (RedrawRect{512, 192, 519, 199}));
}

// A quake asks for the whole screen every frame: the list is replaced in the block it has.
TEST_F(RedrawMapTest, AFullRedrawReplacesTheListInItsOwnBlock) {
  Gameexe.early.screenWidth = 640;
  Gameexe.early.screenHeight = 480;
  // Two entries beforehand give the list a block to keep and make the drop to a single rectangle
  // visible.
  PushRedrawRect(RedrawRectList, 1, 2, 3, 4);
  PushRedrawRect(RedrawRectList, 5, 6, 7, 8);
  const MemHandle block = RedrawRectList.block.handle;
  for (int frame = 0; frame < 3; ++frame) {
    // Reset each time, so that the check for 1 below proves this request set it.
    FullRedrawFlag = 0;
    RequestFullRedraw();
    EXPECT_EQ(RedrawRectList.block.handle, block);
    EXPECT_EQ(Rects(), (std::vector<RedrawRect>{{0, 0, 639, 479}}));
    EXPECT_EQ(FullRedrawFlag, 1);
  }
  FullRedrawFlag = 0;
  // The fixture does not restore these settings, so the test does it itself.
  Gameexe.early = GameexeEarlyConfig{};
}

TEST_F(RedrawMapTest, MarkListMarksEveryItem) {
  RedrawMapCreate(32, 24);
  RedrawRectListRecord list{};
  PushRedrawRect(list, 0, 0, 0, 0);
  PushRedrawRect(list, 31, 23, 24, 16);
  RedrawMarkRectList(list);
  EXPECT_EQ(Cells(), "1000/0000/0001");
  // TearDown frees only the global list; a local one has to be released here.
  MemFree(list.block);
}

TEST_F(RedrawMapTest, WithoutAMapNothingHappens) {
  // No map is created here, so each call below has to notice that by itself, and the build must
  // not even allocate a list.
  RedrawRectListRecord list{};
  PushRedrawRect(list, 0, 0, 10, 10);
  RedrawMarkRect(0, 0, 100, 100);
  RedrawClearRect(0, 0, 100, 100);
  RedrawMarkRectList(list);
  RedrawBuildRectList();
  EXPECT_EQ(RedrawRectList.block.handle, 0u);
  EXPECT_EQ(RedrawRectList.count, 0);
  MemFree(list.block);
}

}  // namespace
}  // namespace sf
