#include "base/window_snap.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace sf {
namespace {

class WindowSnapTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ForceBackend(platform::Backend::kHeadless);
    platform::headless::Reset();
    platform::headless::SetUsableDisplayArea({0, 0, 1920, 1040});
    BeginSnapRectTable();
    WindowDragState = {};
  }
  void TearDown() override {
    platform::headless::Reset();
    SnapRectTable = {};
    WindowDragState = {};
  }

  static WinRect SnapMove(const WinRect& rect) {
    WinRect out{};
    DebugWndSnapMove(rect, &out);
    return out;
  }
};

TEST_F(WindowSnapTest, TableStartsWithTheUsableAreaAndHoldsAtMost72) {
  EXPECT_EQ(SnapRectTable.count, 1);
  EXPECT_EQ(SnapRectTable.rects[0], (WinRect{0, 0, 1920, 1040}));
  for (int i = 0; i < 100; ++i) AddSnapRect({i, i, i + 10, i + 10});
  EXPECT_EQ(SnapRectTable.count, kSnapRectMax);
}

TEST_F(WindowSnapTest, MoveSnapsOnlyWithinSixPixels) {
  AddSnapRect({400, 300, 600, 500});
  struct Case {
    WinRect dragged;
    WinRect expected;
  } cases[] = {
      // Left edge 5 right of the other's right edge: moves onto it.
      {{605, 350, 705, 450}, {600, 350, 700, 450}},
      // 6 away: not considered at all.
      {{606, 350, 706, 450}, {606, 350, 706, 450}},
      // Overlapping the work area, top 6 below its top: snaps up.
      {{100, 6, 200, 106}, {100, 0, 200, 100}},
      // Top 7 below: stays.
      {{100, 7, 200, 107}, {100, 7, 200, 107}},
      // Near a corner: both axes snap, the size kept.
      {{603, 296, 703, 396}, {600, 300, 700, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SnapMove(c.dragged), c.expected) << c.dragged.left << "," << c.dragged.top;
  }
}

TEST_F(WindowSnapTest, TheLaterOfTwoNearWindowsWins) {
  AddSnapRect({400, 300, 600, 500});
  AddSnapRect({400, 300, 602, 500});
  EXPECT_EQ(SnapMove({605, 350, 705, 450}).left, 602);
  SnapRectTable.count = 1;
  AddSnapRect({400, 300, 602, 500});
  AddSnapRect({400, 300, 600, 500});
  EXPECT_EQ(SnapMove({605, 350, 705, 450}).left, 600);
}

TEST_F(WindowSnapTest, SizeMovesOnlyTheDraggedEdges) {
  AddSnapRect({400, 300, 600, 500});
  WinRect out{};
  // Right edge dragged to 3 left of the other's left edge: only the right edge snaps.
  DebugWndSnapSize({200, 296, 397, 400}, 2, &out);
  EXPECT_EQ(out, (WinRect{200, 296, 400, 400}));
  // Bottom-right: the top is near too, but does not move.
  DebugWndSnapSize({200, 296, 397, 498}, 8, &out);
  EXPECT_EQ(out, (WinRect{200, 296, 400, 500}));
}

TEST_F(WindowSnapTest, DragKeepsItsOffsetsAndReleasesTheSnapPastSixPixels) {
  AddSnapRect({400, 300, 600, 500});
  const std::uintptr_t window = 7;
  // Grabbed 10, 10 inside a 100 x 100 window.
  DebugWndTrackMove(&WindowDragState, window, {700, 350, 800, 450}, 710, 360);
  // The system proposes the snapped place; the next step rebuilds from the cursor.
  DebugWndTrackMove(&WindowDragState, window, {600, 350, 700, 450}, 613, 360);
  WinRect out{};
  DebugWndSnapMove(DragRect(WindowDragState), &out);
  EXPECT_EQ(out, (WinRect{600, 350, 700, 450}));
  DebugWndTrackMove(&WindowDragState, window, {600, 350, 700, 450}, 617, 360);
  DebugWndSnapMove(DragRect(WindowDragState), &out);
  EXPECT_EQ(out, (WinRect{607, 350, 707, 450}));
  // Another window starts a new drag with its own offsets.
  DebugWndTrackMove(&WindowDragState, 8, {0, 0, 50, 50}, 25, 25);
  EXPECT_EQ(DragRect(WindowDragState), (WinRect{0, 0, 50, 50}));
}

TEST_F(WindowSnapTest, SizeTrackingFollowsTheCursorWithTheMovingEdgeOnly) {
  DebugWndTrackSize(&WindowDragState, 7, 8, {100, 100, 300, 200}, 302, 203);
  DebugWndTrackSize(&WindowDragState, 7, 8, {100, 100, 350, 260}, 352, 263);
  EXPECT_EQ(DragRect(WindowDragState), (WinRect{100, 100, 350, 260}));
  DebugWndTrackSize(&WindowDragState, 7, 8, {100, 100, 999, 999}, 402, 303);
  EXPECT_EQ(DragRect(WindowDragState), (WinRect{100, 100, 400, 300}));
  EXPECT_EQ(WindowDragState.mode, 2);
}

}  // namespace
}  // namespace sf
