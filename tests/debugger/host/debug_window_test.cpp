/*
 * Drives the debug window framework on a headless platform and checks how windows open, hide,
 * close, move and size. Windows are addressed by slot number; the fixture gives three slots a
 * plain list procedure and takes the procedure from a fourth, so the results come from the
 * framework and not from a real window's contents. Tests act through toggles, scripted drags or a
 * close event, then read back the open state, the stored placement and the rectangles. The slot
 * table, the window table and SystemSave are globals, so the fixture puts them back or clears them
 * after a test.
 */
#include "debugger/host/debug_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/modal_box.h"
#include "base/system_save_record.h"
#include "debugger/host/debug_host.h"
#include "platform/headless/headless.h"
#include "platform/tool_ui.h"
#include "platform/video_backend.h"
#include "shell/engine_hooks.h"
#include "support/headless_session.h"

namespace sf {
namespace {

constexpr int kRows = 20;
constexpr const char* kTitles[] = {"a", "b"};
constexpr int kWidths[] = {80, 120};

// A generic list window: two columns and 20 rows.
int TestWindowProc(int slot, const DebugWindowEvent& event) {
  // Only the opening message is handled here. The rest goes to the framework's common handler, so
  // closing, moving and sizing run the code under test.
  if (event.message != DebugWindowMsg::kInitDialog) return DebugWindowMessage(slot, event);
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  SetUpDebugWindowList(slot, 2, kTitles, kWidths, 0);
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  list->rows.assign(kRows, {"x", "y"});
  list->rowCount = kRows;
  // The position is restored last, when the rows exist: a stored row is judged against them, so
  // 400 is dropped and 7 is taken in a list of 20.
  RestoreDebugListPosition(slot);
  return 1;
}

constexpr int kTestSlots[] = {0, 12, 13};
// A slot whose window has no procedure: it creates nothing.
constexpr int kUnbuiltSlot = 14;

class DebugWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    DebugModeFlag = 1;
    // The copies are taken before the procedures and placements are changed, so TearDown brings
    // back the state from before the test.
    keptSave_ = SystemSave;
    std::copy(std::begin(DebugWindowSlot), std::end(DebugWindowSlot), keptSlots_);
    // Only the procedure is replaced; the slot keeps its title, which TestWindowProc passes on
    // when it registers the window.
    for (int slot : kTestSlots) DebugWindowSlot[slot].proc = TestWindowProc;
    DebugWindowSlot[kUnbuiltSlot].proc = nullptr;
    ResetDebugWindowPlacements();
  }
  void TearDown() override {
    // Windows are closed while the slots still hold the test's procedures; the slot table is
    // copied back after that.
    CloseAllDebugWindows();
    DrawDebugWindows();
    std::copy(std::begin(keptSlots_), std::end(keptSlots_), DebugWindowSlot);
    SystemSave = keptSave_;
    std::fill(std::begin(DebugWindowTable), std::end(DebugWindowTable), 0);
    DebugModeFlag = 0;
  }

  // The player's close box on the slot's window.
  static void CloseBox(int slot) {
    // The window is found by comparing handles with the slot's table entry, and the close event
    // goes through its own onChange. A slot without an open window matches nothing, and no event
    // is sent.
    for (const auto& dialog : platform::ModelessDialogs()) {
      if (dialog->handle == static_cast<platform::ModelessHandle>(DebugWindowTable[slot])) {
        platform::DialogEvent close;
        close.kind = platform::DialogEventKind::kClose;
        dialog->onChange(dialog->spec, close);
      }
    }
    DrawDebugWindows();
  }

  // The player drags or sizes the slot's window to rect.
  void Drag(int slot, platform::Rect rect, int edge = 0) {
    platform::headless::ToolAction action;
    // The action is set for the poll after the current one, which NextPoll then runs.
    action.poll = platform::headless::PollCount() + 1;
    action.windowId = slot;
    // Edge 0 means a move of the whole window; another value names the edge or corner being sized
    // and is handed on in step.value.
    action.step.kind = edge == 0 ? platform::headless::DialogStepKind::kMoveWindow
                                 : platform::headless::DialogStepKind::kSizeWindow;
    action.step.rect = rect;
    action.step.value = edge;
    platform::headless::ScheduleToolAction(action);
    session_.NextPoll();
    // An action still pending would mean that the drag never ran and the caller would read the old
    // rectangle. A failed ASSERT leaves this helper only, not the calling test.
    ASSERT_TRUE(platform::headless::PendingToolActions().empty());
  }

  static bool Open(int slot) { return IsDebugWindowOpen(slot) != 0; }

  test::HeadlessSession session_;
  SystemSaveRecord keptSave_;
  DebugWindowSlotEntry keptSlots_[kDebugWindowSlots];
};

TEST_F(DebugWindowTest, OpeningClosingAndHidingKeepTheWindowsPlacesAndReopenFlags) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"toggled twice: closed, stored, not reopened",
       [] {
         // The first toggle opens the window and the second closes it. That close stores the place
         // (notStored 0) and clears reopen, so ending a hidden state would not bring the window
         // back.
         ToggleDebugWindow(12);
         ToggleDebugWindow(12);
       },
       [] {
         EXPECT_FALSE(Open(12));
         EXPECT_EQ(DebugPlacementOf(12).notStored, 0);
         EXPECT_EQ(DebugPlacementOf(12).reopen, 0);
       }},
      {"opening one window while hidden brings all back",
       [] {
         ToggleDebugWindow(0);
         ToggleDebugWindow(12);
         // Hiding closes the windows but leaves reopen at 1, which tells them from windows the
         // player closed. Opening 13 then ends the hidden state and brings back 0 and 12.
         ToggleDebugWindowsHidden();
         EXPECT_FALSE(Open(0));
         EXPECT_EQ(DebugPlacementOf(0).reopen, 1);
         EXPECT_EQ(SystemSave.debugWindowsHidden, 1);
         ToggleDebugWindow(13);
       },
       [] {
         EXPECT_TRUE(Open(0) && Open(12) && Open(13));
         EXPECT_EQ(SystemSave.debugWindowsHidden, 0);
       }},
      {"a window closed by its close box stays closed over F9 twice",
       [] {
         ToggleDebugWindow(0);
         ToggleDebugWindow(12);
         CloseBox(12);
         // The first call hides and the second shows again. Window 0 was open at the time and
         // returns; 12 was already closed and must not.
         ToggleDebugWindowsHidden();
         ToggleDebugWindowsHidden();
       },
       [] {
         EXPECT_TRUE(Open(0));
         EXPECT_FALSE(Open(12));
       }},
      {"slots 45, 52 and 63 create nothing but end the hidden state",
       [] {
         ToggleDebugWindow(0);
         ToggleDebugWindowsHidden();
         // The hidden state ends although no window appears, so it has to be entered again before
         // the next slot is tried.
         ToggleDebugWindow(45);
         EXPECT_EQ(SystemSave.debugWindowsHidden, 0);
         ToggleDebugWindowsHidden();
         ToggleDebugWindow(52);
         EXPECT_EQ(SystemSave.debugWindowsHidden, 0);
         ToggleDebugWindowsHidden();
         ToggleDebugWindow(63);
       },
       [] {
         EXPECT_FALSE(Open(45) || Open(52) || Open(63));
         EXPECT_TRUE(Open(0));
         EXPECT_EQ(SystemSave.debugWindowsHidden, 0);
       }},
      {"slots outside the table and windows not built are ignored",
       [] {
         // 64 and -1 lie just past the two ends of the range, as 63 is still accepted in the case
         // above.
         ToggleDebugWindow(64);
         ToggleDebugWindow(-1);
         ToggleDebugWindow(kUnbuiltSlot);
         CloseDebugWindow(70, 1);
       },
       [] {
         EXPECT_FALSE(Open(kUnbuiltSlot));
         EXPECT_EQ(IsDebugWindowOpen(64), 0);
         EXPECT_FALSE(platform::IsToolHostOpen());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDebugWindowPlacements();
    c.act();
    c.check();
    // Closing here keeps a window left open by one case from turning the next case's first toggle
    // into a close.
    CloseAllDebugWindows();
  }
}

TEST_F(DebugWindowTest, TheHostOpensWithTheFirstWindowAndClosesWithTheLast) {
  ToggleDebugWindow(0);
  ToggleDebugWindow(12);
  EXPECT_TRUE(platform::IsToolHostOpen());
  EXPECT_EQ(platform::headless::ToolWindows().size(), 2u);
  // Window 12 is still open, so the host must stay; closing 12 as well takes it down.
  ToggleDebugWindow(0);
  EXPECT_TRUE(platform::IsToolHostOpen());
  ToggleDebugWindow(12);
  EXPECT_FALSE(platform::IsToolHostOpen());
}

TEST_F(DebugWindowTest, ColumnWidthsAreStoredWithinTheirBounds) {
  ToggleDebugWindow(12);
  platform::ListViewData* list = DebugWindowList(12, kDebugListId);
  ASSERT_NE(list, nullptr);
  // The two bounds act differently: 2 is raised to the minimum of 6, while 1600 is not cut to a
  // maximum but replaced by 100. The toggle that closes the window does the storing.
  list->columns[0].width = 2;
  list->columns[1].width = 1600;
  ToggleDebugWindow(12);
  const DebugWindowPlacement& placement = DebugPlacementOf(12);
  EXPECT_EQ(placement.columnWidths[0], 6);
  EXPECT_EQ(placement.columnWidths[1], 100);
  // Columns the list does not have read as no width.
  EXPECT_EQ(placement.columnWidths[2], 6);
  // They come back as stored.
  ToggleDebugWindow(12);
  EXPECT_EQ(DebugWindowList(12, kDebugListId)->columns[1].width, 100);
}

TEST_F(DebugWindowTest, APlaceStoredFarOutsideTheHostComesBackReachable) {
  DebugWindowPlacement& placement = DebugPlacementOf(12);
  // Marks the place as stored, so that opening uses the values below instead of looking for a free
  // spot.
  placement.notStored = 0;
  placement.left = -5000;
  placement.top = 90000;
  placement.width = 300;
  placement.height = 200;
  placement.selectedRow = 400;  // beyond the rows: ignored
  placement.topRow = 7;
  ToggleDebugWindow(12);
  const WinRect rect = DebugWindowRect(12);
  const platform::WindowSize host = platform::ToolHostClientSize();
  EXPECT_EQ(rect.right - rect.left, 300);
  // With a width of 300, a left edge of -5000 would put the right edge at -4700. The window must
  // be moved until part of it shows, with its caption still above the host's bottom edge.
  EXPECT_GT(rect.right, 0);
  EXPECT_LE(rect.top, host.height - kDebugCaptionPixels);
  const platform::ListViewData* list = DebugWindowList(12, kDebugListId);
  EXPECT_EQ(list->scrollToRow, 7);
  for (std::uint32_t state : list->rowStates) EXPECT_EQ(state & platform::kRowSelected, 0u);
}

// Windows opened without stored places stand apart, inside the host; a stored place is kept even
// where it covers another window.
TEST_F(DebugWindowTest, WindowsWithoutStoredPlacesOpenApartInTheHost) {
  for (int slot : kTestSlots) ToggleDebugWindow(slot);
  const platform::WindowSize host = platform::ToolHostClientSize();
  for (int a : kTestSlots) {
    const WinRect r = DebugWindowRect(a);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, host.width);
    EXPECT_LE(r.bottom, host.height);
    for (int b : kTestSlots) {
      const WinRect o = DebugWindowRect(b);
      if (a < b) {
        // Two rectangles overlap when each begins before the other ends on both axes, so windows
        // that merely touch count as apart. Testing a < b takes each pair once and skips a window
        // against itself.
        EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
            << "slots " << a << " and " << b;
      }
    }
  }
  const WinRect first = DebugWindowRect(0);
  // The close stores a place, which is then overwritten with one 10 pixels inside window 0.
  // Reopening must use it unchanged.
  CloseDebugWindow(12, 0);
  DebugWindowPlacement& placement = DebugPlacementOf(12);
  placement.left = first.left + 10;
  placement.top = first.top + 10;
  ToggleDebugWindow(12);
  EXPECT_EQ(DebugWindowRect(12).left, first.left + 10);
  EXPECT_EQ(DebugWindowRect(12).top, first.top + 10);
}

TEST_F(DebugWindowTest, TheCursorIsOverAWindowOnItsRightAndBottomEdges) {
  ToggleDebugWindow(12);
  const WinRect rect = DebugWindowRect(12);
  // Unlike in the overlap check above, the right and bottom edges belong to the window: a cursor
  // at rect.right is over it, one at rect.right + 1 is not.
  const struct {
    platform::Point cursor;
    int over;
  } cases[] = {
      {{rect.right, rect.bottom}, 1},
      {{rect.left, rect.top}, 1},
      {{rect.right + 1, rect.bottom}, 0},
      {{rect.left, rect.bottom + 1}, 0},
  };
  for (const auto& c : cases) {
    platform::headless::SetToolHostCursor(c.cursor);
    EXPECT_EQ(IsCursorOverDebugWindow(), c.over) << c.cursor.x << "," << c.cursor.y;
  }
}

TEST_F(DebugWindowTest, ClosingAWindowUnderTheModalFrameLeavesTheFrameUp) {
  ToggleDebugWindow(12);
  // The frame goes up before the close, and both of its flags must still be 1 afterwards; the test
  // itself takes it down.
  ModalBoxFrame.begin();
  CloseBox(12);
  EXPECT_FALSE(Open(12));
  EXPECT_EQ(Input.modalBoxFlags[0], 1);
  EXPECT_EQ(Input.modalBoxFlags[1], 1);
  ModalBoxFrame.end();
}

TEST_F(DebugWindowTest, ADraggedWindowSnapsToANeighbourWithinSixPixels) {
  ToggleDebugWindow(12);
  ToggleDebugWindow(13);
  // These are left, top, right and bottom, so window 12 ends at x = 400. Drag takes a width and a
  // height instead.
  MoveDebugWindow(12, {100, 100, 400, 300});
  for (int gap : {5, 7}) {
    SCOPED_TRACE(gap);
    // A left edge at 405 is 5 pixels from the neighbour and lands on 400; one at 407 stays. The
    // width remains 200, so a snap shifts the window without stretching it.
    Drag(13, {400 + gap, 150, 200, 150});
    const WinRect moved = DebugWindowRect(13);
    EXPECT_EQ(moved.left, gap == 5 ? 400 : 400 + gap);
    EXPECT_EQ(moved.right - moved.left, 200);
  }
  // A sized edge snaps the same way, the other edges staying.
  Drag(13, {420, 150, 184, 150}, platform::kSizingLeft);
  EXPECT_EQ(DebugWindowRect(13).left, 420);
  // The right edge is 403 + 201 = 604, as it was with 420 + 184. Snapping the left edge to 400
  // therefore widens the window to 204 instead of moving it.
  Drag(13, {403, 150, 201, 150}, platform::kSizingLeft);
  EXPECT_EQ(DebugWindowRect(13).left, 400);
  EXPECT_EQ(DebugWindowRect(13).right, 604);
}

TEST_F(DebugWindowTest, ASizedWindowKeepsItsListAtItsEdges) {
  ToggleDebugWindow(12);
  const platform::Rect before =
      platform::FindDialogControl(*DebugWindowSpec(12), kDebugListId)->rect;
  // The distance from the list to the window's right edge must be the same at the new width of
  // 600, and the list must gain as much height as the window does.
  const int rightGap = DebugWindowSpec(12)->rect.width - (before.x + before.width);
  const WinRect rect = DebugWindowRect(12);
  Drag(12, {rect.left, rect.top, 600, 500}, platform::kSizingBottomRight);
  const platform::DialogControl* after =
      platform::FindDialogControl(*DebugWindowSpec(12), kDebugListId);
  EXPECT_EQ(600 - (after->rect.x + after->rect.width), rightGap);
  EXPECT_EQ(after->rect.height, before.height + 500 - (rect.bottom - rect.top));
}

}  // namespace
}  // namespace sf
