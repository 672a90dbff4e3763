/*
 * Checks how a change between two display records turns into marked cells of the redraw map. A
 * test fills the current and previous records, and part lists where needed, runs the invalidation
 * on a cleared map and compares the cells with those that marking the expected rectangles directly
 * would give. The expectations thus do not depend on the cell size. Other tests cover the reset
 * values and the commit that moves the current state into the previous record.
 */
#include "graphics/display_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "graphics/redraw_map.h"

namespace sf {
namespace {

// Invalidation on a 640 x 480 redraw map, compared with the cells that marking the expected
// rectangles gives.
class DisplayParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RedrawMapCreate(640, 480);
    for (DisplayParams* p : {&current, &previous}) {
      // Garbage first, so that padding and untouched bytes differ between the two records.
      std::memset(p, p == &current ? 0xA5 : 0x3C, sizeof *p);
      // The reset leaves the change count alone, so it has to be made equal here; otherwise the
      // garbage would count as a change in every test.
      p->changeCount = 0;
      DisplayParamsReset(p, 1, nullptr);
    }
    currentParts = previousParts = {};
  }
  void TearDown() override { RedrawMapFree(); }

  static std::vector<uint8_t> Cells() {
    // A copy of the map, one byte per cell, so that later marking does not alter it.
    const auto* cells = RedrawMap.cells.As<const uint8_t>();
    return {cells, cells + RedrawMap.columns * RedrawMap.rows};
  }
  static void ClearCells() {
    std::memset(RedrawMap.cells.data, 0, RedrawMap.columns * RedrawMap.rows);
  }

  // The map that marking exactly these rectangles gives.
  static std::vector<uint8_t> Marked(std::initializer_list<RedrawRect> rects) {
    // The map is put back before returning, because EXPECT_EQ(Cells(), Marked(...)) may evaluate
    // its arguments in either order.
    const std::vector<uint8_t> saved = Cells();
    ClearCells();
    for (const RedrawRect& r : rects) RedrawMarkRect(r.x1, r.y1, r.x2, r.y2);
    std::vector<uint8_t> out = Cells();
    std::memcpy(RedrawMap.cells.data, saved.data(), saved.size());
    return out;
  }

  static void SetDrawn(DisplayParams& p, RedrawRect r) {
    p.drawnX1 = r.x1;
    p.drawnY1 = r.y1;
    p.drawnX2 = r.x2;
    p.drawnY2 = r.y2;
  }

  // Only the first `count` entries are set; what lies behind them keeps its old values.
  static void SetParts(DisplayPartList& l, std::initializer_list<RedrawRect> rects) {
    l.count = 0;
    for (const RedrawRect& r : rects) {
      l.x1[l.count] = r.x1;
      l.y1[l.count] = r.y1;
      l.x2[l.count] = r.x2;
      l.y2[l.count] = r.y2;
      ++l.count;
    }
  }

  void Invalidate(bool withParts) {
    // Clearing first lets a test invalidate several times and see the cells of the last call
    // alone.
    ClearCells();
    DisplayParamsInvalidate(&current, &previous, withParts ? &currentParts : nullptr,
                            withParts ? &previousParts : nullptr);
  }

  DisplayParams current, previous;
  DisplayPartList currentParts, previousParts;
};

TEST_F(DisplayParamsTest, ResetGivesTheStartingValuesAndKeepsTheChangeCount) {
  DisplayParams p;
  // No field checked below starts at its expected value, so each one must have been written by the
  // reset.
  std::memset(&p, 0x7F, sizeof p);
  p.changeCount = 41;
  DisplayPartList parts{};
  parts.count = 5;
  DisplayParamsReset(&p, 0, &parts);
  EXPECT_EQ(parts.count, 0);
  EXPECT_EQ(p.changeCount, 41);
  EXPECT_EQ(p.show, 0);
  EXPECT_EQ(p.pattern, 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.blendMode, 0);
  EXPECT_EQ(p.maskPattern, nullptr);
  EXPECT_EQ(p.maskShift, 0);
  EXPECT_EQ(p.maskInvert, 0);
  EXPECT_EQ(p.grey, 0);
  EXPECT_EQ(p.colourAmount, 0);
  EXPECT_EQ(p.toneB, 0);
  EXPECT_EQ(p.brightness, 0);
  EXPECT_EQ(p.alpha, 255);
  EXPECT_EQ(p.zoomX, 1000);
  EXPECT_EQ(p.zoomY, 1000);
  EXPECT_EQ(p.angle, 0);
  EXPECT_EQ(p.drawnX1, -1);
  EXPECT_EQ(p.drawnY2, -1);
  EXPECT_EQ(p.clipX1, -1);
  EXPECT_EQ(p.clipY2, -1);
  EXPECT_EQ(p.smooth, 1);
}

TEST_F(DisplayParamsTest, AnyFieldChangeMarksTheOldAndTheNewArea) {
  SetDrawn(previous, {10, 10, 49, 49});
  SetDrawn(current, {20, 10, 59, 49});
  current.toneB = 1;
  Invalidate(false);
  EXPECT_EQ(Cells(), Marked({{10, 10, 49, 49}, {20, 10, 59, 49}}));

  // The change count alone is a change.
  current = previous;
  ++current.changeCount;
  Invalidate(false);
  EXPECT_EQ(Cells(), Marked({{10, 10, 49, 49}}));
}

TEST_F(DisplayParamsTest, EqualRecordsMarkNothingWhateverTheirPadding) {
  SetDrawn(previous, {10, 10, 49, 49});
  SetDrawn(current, {10, 10, 49, 49});
  Invalidate(false);
  EXPECT_EQ(Cells(), Marked({}));
  Invalidate(true);  // two empty part lists
  EXPECT_EQ(Cells(), Marked({}));
}

TEST_F(DisplayParamsTest, AnImageNoLongerDrawnMarksWhereItWas) {
  // The current record still has the -1 corners from the reset, so it adds no area of its own.
  SetDrawn(previous, {0, 0, 99, 99});
  Invalidate(false);
  EXPECT_EQ(Cells(), Marked({{0, 0, 99, 99}}));
}

TEST_F(DisplayParamsTest, PartCountsThatDifferMarkEveryPart) {
  SetParts(previousParts, {{0, 0, 7, 7}, {100, 0, 107, 7}});
  // Three parts against two. The third has -1 corners and adds no cells, but it still makes the
  // counts differ.
  SetParts(currentParts, {{0, 100, 7, 107}, {100, 100, 107, 107}, {-1, -1, -1, -1}});
  Invalidate(true);
  EXPECT_EQ(Cells(),
            Marked({{0, 0, 7, 7}, {100, 0, 107, 7}, {0, 100, 7, 107}, {100, 100, 107, 107}}));
}

TEST_F(DisplayParamsTest, OneChangedPartMarksAllPartsButNotTheDrawnArea) {
  // The same drawn area in both records: it must stay unmarked although a part differs. Part 0 is
  // equal in both lists and is marked all the same.
  SetDrawn(previous, {300, 300, 399, 399});
  SetDrawn(current, {300, 300, 399, 399});
  SetParts(previousParts, {{0, 0, 7, 7}, {100, 0, 107, 7}});
  SetParts(currentParts, {{0, 0, 7, 7}, {200, 0, 207, 7}});
  Invalidate(true);
  EXPECT_EQ(Cells(), Marked({{0, 0, 7, 7}, {100, 0, 107, 7}, {200, 0, 207, 7}}));
}

TEST_F(DisplayParamsTest, CommitMovesTheStateAndClearsTheSource) {
  SetDrawn(current, {1, 2, 3, 4});
  current.pattern = 6;
  SetParts(currentParts, {{5, 5, 6, 6}, {7, 7, 8, 8}});
  // Afterwards the source has -1 corners and no parts, so an image that is not drawn again counts
  // as gone at the next invalidation.
  DisplayParamsCopy(&current, &previous, &currentParts, &previousParts);
  EXPECT_EQ(previous.pattern, 6);
  EXPECT_EQ(previous.drawnX1, 1);
  EXPECT_EQ(previous.drawnY2, 4);
  EXPECT_EQ(current.drawnX1, -1);
  EXPECT_EQ(current.drawnY2, -1);
  EXPECT_EQ(currentParts.count, 0);
  ASSERT_EQ(previousParts.count, 2);
  EXPECT_EQ(previousParts.x2[1], 8);
}

}  // namespace
}  // namespace sf
