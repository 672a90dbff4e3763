/*
 * Runs the life of the debug windows by slot: opening, placing, refreshing, snapping, storing and
 * closing. DebugWindowTable is the shared record of what is open, and a nonzero handle there is
 * the condition for most work on a slot. ToggleDebugWindow creates a window and
 * RegisterDebugWindow gives it a place; CloseDebugWindow stores that place in SystemSave before
 * the window is destroyed. The reopen flag stored with it decides whether ReopenDebugWindows
 * brings the window back. During a drag the snap table is rebuilt, the drag state advanced and the
 * rectangle snapped, in that order.
 */
#include "debugger/host/debug_window.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "base/window_snap.h"
#include "debugger/flags/flag_windows.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debugger_shell.h"
#include "debugger/objects/obj_info_columns.h"
#include "debugger/source/source_debugger.h"
#include "debugger/state/msg_win_info.h"
#include "objects/obj_wipe.h"
#include "platform/tool_ui.h"

namespace sf {

DebugWindowHandle DebugWindowTable[kDebugWindowSlots] = {};
WinRect DebugWindowInitialRect[kDebugWindowSlots] = {};
ControlAnchor DebugWindowAnchor[kDebugWindowSlots] = {};

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kDebugWindowSlots; }

// The slots that create a window: 0 to 44 and 46 to 51 (45 opens from the object window only).
bool CreatesWindow(int slot) {
  return slot >= 0 && slot <= kDebugWindowLastCreated && slot != kDebugWindowSlotObjChildren;
}

// The main window in the drag record; the debug windows go by their handles.
constexpr std::uintptr_t kMainWindowDrag = ~std::uintptr_t{0};

// A drag's cursor: the host's when it lies on the dragged rectangle; a scripted drag has none of
// its own and drags by the moving edges.
void DragCursor(const WinRect& rect, int edge, int* x, int* y) {
  // Both tests include the edges, so a cursor exactly on the right or bottom border still counts
  // as the host's own.
  const platform::Point cursor = platform::ToolHostCursor();
  if (cursor.x >= rect.left && cursor.x <= rect.right && cursor.y >= rect.top &&
      cursor.y <= rect.bottom) {
    *x = cursor.x;
    *y = cursor.y;
    return;
  }
  // The codes are the Windows sizing edges: 5 is the top right corner and gives right and top, 7
  // the bottom left and gives left and bottom. A move passes 0, which falls to the top left
  // corner.
  const bool right = edge == 2 || edge == 5 || edge == 8;
  const bool bottom = edge == 6 || edge == 7 || edge == 8;
  *x = right ? rect.right : rect.left;
  *y = bottom ? rect.bottom : rect.top;
}

// Each refresh step in its order, after the flag windows; fullOnly steps run only for a full
// refresh.
struct RefreshStep {
  int slot;
  bool fullOnly;
};
// An open window whose slot is not listed, such as 46, gets no refresh from this table. Slots 14
// and 15 wait for a full refresh.
constexpr RefreshStep kRefreshOrder[] = {
    {0, false},  {12, false}, {13, false}, {14, true},  {15, true},  {16, false}, {17, false},
    {18, false}, {19, false}, {20, false}, {21, false}, {22, false}, {23, false}, {24, false},
    {25, false}, {27, false}, {29, false}, {32, false}, {43, false}, {44, false}, {45, false},
    {48, false}, {49, false}, {50, false}, {51, false},
};

// The refresh pointer may be null for a slot, so it is tested along with the handle.
void RefreshSlot(int slot, int full) {
  if (DebugWindowTable[slot] == 0 || DebugWindowSlot[slot].refresh == nullptr) return;
  DebugWindowSlot[slot].refresh(slot, full);
}

// True while ReopenDebugWindows runs. That function opens windows through ToggleDebugWindow, which
// calls it again as long as the hidden state is 1.
bool reopening = false;

// Touching edges do not overlap: a window ending at x 100 and one starting at x 100 are apart.
// PlaceApart depends on this, since its candidates start exactly on a neighbour's edge.
bool Overlap(const WinRect& a, const WinRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The place of a window opened without a stored one: where it is (centred) when it covers no
// other window, else the first place that covers none, rows from the top, tried at the host's
// edges and beside each open window; when the host has no such room, a step down and right of
// the centre for each window it would cover.
WinRect PlaceApart(int slot, WinRect rect) {
  std::vector<WinRect> others;
  for (int other = 0; other < kDebugWindowSlots; ++other) {
    // The slot's own handle is already in the table at this point, so it must be left out or the
    // window would collide with itself.
    if (other != slot && DebugWindowTable[other] != 0) others.push_back(DebugWindowRect(other));
  }
  const auto free = [&](const WinRect& r) {
    return std::none_of(others.begin(), others.end(),
                        [&](const WinRect& o) { return Overlap(r, o); });
  };
  if (free(rect)) return rect;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const platform::WindowSize host = platform::ToolHostClientSize();
  // Candidate corners are 0 and the right and bottom edges of the open windows. With a host of 800
  // by 600 and one window at 250,200 to 550,400, a new 300 by 200 window centred on the same spot
  // tries 0,0 first; its bottom at 200 just touches the other's top, so it goes there.
  std::vector<int> xs{0}, ys{0};
  for (const WinRect& o : others) {
    xs.push_back(o.right);
    ys.push_back(o.bottom);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  // Rows form the outer loop, so a place further right in a high row wins over one lower down.
  for (int y : ys) {
    for (int x : xs) {
      const WinRect at{x, y, x + width, y + height};
      if (at.right <= host.width && at.bottom <= host.height && free(at)) return at;
    }
  }
  // Every other open window counts towards the shift: with three open, the window moves by three
  // caption heights both ways.
  const int step = kDebugCaptionPixels * static_cast<int>(others.size());
  return {rect.left + step, rect.top + step, rect.right + step, rect.bottom + step};
}

// Stores the list's scroll row and selection. Without a list under that id it stores row 0 and
// selection -1. With widths false the stored widths stay untouched, for a window that keeps them
// elsewhere.
void SaveListPlacement(int slot, int control, DebugWindowPlacement& placement, bool widths) {
  const platform::DialogSpec* spec = DebugWindowSpec(slot);
  const platform::DialogControl* list =
      spec != nullptr ? platform::FindDialogControl(*spec, control) : nullptr;
  const bool isList = list != nullptr && list->kind == platform::DialogControlKind::kListView;
  placement.topRow = isList ? list->topIndex : 0;
  placement.selectedRow = isList ? FirstSelectedRow(list->listView) : -1;
  if (!widths) return;
  // Fills the whole width array: columns the list does not have count as width 0 and are stored as
  // the narrowest width, 6.
  for (int column = 0; column < kDebugListColumns; ++column) {
    const int count = isList ? static_cast<int>(list->listView.columns.size()) : 0;
    const int width =
        column < count ? list->listView.columns[static_cast<std::size_t>(column)].width : 0;
    placement.columnWidths[column] = ClampColumnWidth(width);
  }
}

// Marks the placement as stored and keeps size instead of right and bottom, so RegisterDebugWindow
// has to add them up again.
void SaveRect(int slot, int reopenFlag, DebugWindowPlacement& placement) {
  const WinRect rect = DebugWindowRect(slot);
  placement.notStored = 0;
  placement.reopen = reopenFlag;
  placement.left = rect.left;
  placement.top = rect.top;
  placement.width = rect.right - rect.left;
  placement.height = rect.bottom - rect.top;
}

}  // namespace

// A narrow width stays grabbable, an absurd one (negative widths compared unsigned) becomes an
// ordinary one.
int ClampColumnWidth(int width) {
  constexpr int kNarrowestColumn = 6;
  constexpr std::uint32_t kWidestColumn = 1599;
  constexpr int kAbsurdColumnWidth = 100;
  // Negative widths end here as well, so the unsigned test below sees values from 6 up. Thus -3
  // and 5 give 6, 1599 stays, and 1600 gives 100.
  if (width < kNarrowestColumn) return kNarrowestColumn;
  if (static_cast<std::uint32_t>(width) > kWidestColumn) return kAbsurdColumnWidth;
  return width;
}

// A slot out of range is clamped to the first or last one, so the reference is valid for any
// argument; callers that must reject such a slot test it themselves.
DebugWindowPlacement& DebugPlacementOf(int slot) {
  return SystemSave.debugWindowPlacements[std::clamp(slot, 0, kDebugWindowSlots - 1)];
}

void RegisterDebugWindow(const char* caption, int slot, DebugWindowHandle window) {
  if (!ValidSlot(slot)) return;
  DebugWindowTable[slot] = window;
  platform::DialogSpec* spec = DebugWindowSpec(slot);
  if (spec == nullptr) return;
  if (caption != nullptr) spec->captionSjis = caption;
  const platform::WindowSize host = platform::ToolHostClientSize();
  WinRect rect = DebugWindowRect(slot);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Centres by size: a window 400 wide in a host 1000 wide gets left 300 and right 700.
  rect.left = (host.width - width) / 2;
  rect.top = (host.height - height) / 2;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  MoveDebugWindow(slot, rect);
  // Read back after the move, so it holds the rectangle the window really has. This and the anchor
  // come before the stored rectangle is applied; taken later, they would record the user's last
  // size as the starting layout.
  DebugWindowInitialRect[slot] = DebugWindowRect(slot);
  ControlAnchorInit(DebugWindowModel(slot), &DebugWindowAnchor[slot], kDebugListId, 1, 2);
  const DebugWindowPlacement& placement = DebugPlacementOf(slot);
  // A stored size of 0 or less is treated like no placement, which keeps a window from opening
  // with nothing to see or grab.
  if (placement.notStored == 0 && placement.width > 0 && placement.height > 0) {
    MoveDebugWindow(slot, {placement.left, placement.top, placement.left + placement.width,
                           placement.top + placement.height});
  } else {
    MoveDebugWindow(slot, PlaceApart(slot, DebugWindowRect(slot)));
  }
}

void RestoreDebugListPosition(int slot) {
  if (!ValidSlot(slot)) return;
  const DebugWindowPlacement& placement = DebugPlacementOf(slot);
  // Without a stored placement the row numbers mean nothing, so the list stays as the window
  // filled it.
  if (placement.notStored != 0) return;
  SetDebugListPosition(slot, placement.selectedRow, placement.topRow);
}

void SetDebugListPosition(int slot, int selected, int top) {
  // An invalid slot and a window without this list both end as null and change nothing.
  platform::ListViewData* list = ValidSlot(slot) ? DebugWindowList(slot, kDebugListId) : nullptr;
  if (list != nullptr) SetListViewPosition(*list, selected, top);
}

void SetUpDebugListColumns(int slot, int control, DebugWindowPlacement& placement, int count,
                           const char* const* titles, const int* defaultWidths) {
  platform::ListViewData* list = DebugWindowList(slot, control);
  if (list == nullptr) return;
  // The placement has room for kDebugListColumns widths, so a larger count would run past its
  // array.
  count = std::clamp(count, 0, kDebugListColumns);
  // Old columns go first, so setting up a second time replaces them instead of adding more.
  list->columns.clear();
  for (int column = 0; column < count; ++column) {
    int width = defaultWidths[column];
    if (placement.notStored == 0) {
      width = ClampColumnWidth(placement.columnWidths[column]);
    } else {
      // The defaults are copied in but notStored stays as it is, so the next set-up still uses the
      // defaults unless a save has come between.
      placement.columnWidths[column] = width;
    }
    list->columns.push_back({titles[column], width});
  }
}

void SetUpDebugWindowList(int slot, int count, const char* const* titles, const int* defaultWidths,
                          int gridLines) {
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr) return;
  list->gridLines = gridLines != 0;
  SetUpDebugListColumns(slot, kDebugListId, DebugPlacementOf(slot), count, titles, defaultWidths);
}

// Returns 1 for a close, which is fully dealt with here, and 0 for the rest. The sizing and moving
// cases answer through event.rect, which they overwrite with the snapped rectangle.
int DebugWindowMessage(int slot, const DebugWindowEvent& event) {
  if (!ValidSlot(slot)) return 0;
  switch (event.message) {
    case DebugWindowMsg::kClose:
      // The modal-box frame (the main window's disabled state) is left as it is.
      CloseDebugWindow(slot, 0);
      return 1;
    case DebugWindowMsg::kSize:
      // The anchor works out the list's new bounds from the client size; the model then has to be
      // applied for the window to show them.
      ControlAnchorApply(DebugWindowAnchor[slot], event.width, event.height);
      ApplyDebugWindowModel(slot);
      return 0;
    case DebugWindowMsg::kSizing:
    case DebugWindowMsg::kMoving: {
      if (event.rect == nullptr) return 0;
      const bool sizing = event.message == DebugWindowMsg::kSizing;
      // Rebuilt for each drag message, without the dragged window, which would otherwise snap to
      // its own old edges.
      CollectDebugSnapRects(DebugWindowTable[slot]);
      int x = 0, y = 0;
      DragCursor(*event.rect, sizing ? event.code : 0, &x, &y);
      if (sizing) {
        // Tracking must come before snapping: the snap starts from the rectangle kept in
        // WindowDragState, which this call brings up to date from the cursor.
        DebugWndTrackSize(&WindowDragState, DebugWindowTable[slot], event.code, *event.rect, x, y);
        DebugWndSnapSize(DragRect(WindowDragState), event.code, event.rect);
      } else {
        DebugWndTrackMove(&WindowDragState, DebugWindowTable[slot], *event.rect, x, y);
        DebugWndSnapMove(DragRect(WindowDragState), event.rect);
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Closes with reopen flag 0, so a window the user closed does not return when the hidden windows
// are shown again.
void ToggleDebugWindow(int slot) {
  if (!ValidSlot(slot)) return;
  if (DebugWindowTable[slot] != 0) {
    CloseDebugWindow(slot, 0);
    return;
  }
  // A slot that creates no window keeps handle 0 and goes on counting as closed.
  if (CreatesWindow(slot)) DebugWindowTable[slot] = CreateDebugWindow(slot);
  if (SystemSave.debugWindowsHidden == 1) {
    // The hidden state is still 1 during this call, so each window opened inside it reaches this
    // branch as well; the reopening guard turns those inner calls away.
    ReopenDebugWindows();
    SystemSave.debugWindowsHidden = 0;
  }
}

// The order matters: the close step and the saving need a live window, and saving also needs the
// handle in the table. The handle is cleared last, once the window is gone.
void CloseDebugWindow(int slot, int reopenFlag) {
  if (!ValidSlot(slot) || DebugWindowTable[slot] == 0) return;
  if (DebugWindowSlot[slot].closeStep != nullptr) DebugWindowSlot[slot].closeStep(slot);
  SaveDebugWindowPlacement(slot, reopenFlag);
  DestroyDebugWindow(slot);
  DebugWindowTable[slot] = 0;
}

void CloseAllDebugWindows() {
  // Slots already closed are skipped inside the call and keep the reopen flag they have, so a
  // window the user closed earlier is not marked for return.
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) CloseDebugWindow(slot, 1);
}

void ReopenDebugWindows() {
  // Opening a window while the windows are hidden reopens the rest: a window that cannot be
  // made must not start that over and over.
  if (reopening) return;
  reopening = true;
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    // Open windows must be skipped, because the toggle would close them.
    if (DebugWindowTable[slot] == 0 && DebugPlacementOf(slot).reopen != 0) {
      ToggleDebugWindow(slot);
    }
  }
  reopening = false;
}

void ToggleDebugWindowsHidden() {
  if (SystemSave.debugWindowsHidden == 0) {
    // Hiding really closes the windows; their stored places and reopen flags are all that is left
    // to bring them back from.
    CloseAllDebugWindows();
    SystemSave.debugWindowsHidden = 1;
  } else {
    ReopenDebugWindows();
    SystemSave.debugWindowsHidden = 0;
  }
}

void SaveDebugWindowPlacement(int slot, int reopenFlag) {
  if (!ValidSlot(slot) || DebugWindowTable[slot] == 0) return;
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  SaveRect(slot, reopenFlag, placement);
  // The object windows keep their widths by column definition, apart from the placement.
  if (slot == kDebugWindowSlotObjects) {
    SaveObjInfoColumnWidths(slot, SystemSave.objColumnWidths);
    return;
  }
  if (slot == kDebugWindowSlotObjChildren) {
    SaveObjInfoColumnWidths(slot, SystemSave.objChildColumnWidths);
    return;
  }
  // The message window information leaves its widths out here, since they are saved per view just
  // below.
  SaveListPlacement(slot, kDebugListId, placement, slot != kDebugWindowSlotMsgWinInfo);
  // That window keeps its widths by column definition, for the view it shows.
  if (slot == kDebugWindowSlotMsgWinInfo) {
    SaveMsgWinInfoColumnWidths(slot, SystemSave.msgWinInfoSettings.view);
  }
  if (slot == kDebugWindowSlotReadFlagInfo) {
    // The extra record holds the second list's rows and widths. Its reopen flag is 0, as the
    // slot's own placement decides about reopening.
    DebugWindowPlacement& extra = SystemSave.debugWindowExtraPlacement;
    SaveRect(slot, 0, extra);
    SaveListPlacement(slot, kDebugSecondListId, extra, true);
  }
}

void SaveAllDebugWindowPlacements() {
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    // Leaves the windows open but marks them for reopening, so a later ReopenDebugWindows restores
    // the set that was open at this save.
    if (DebugWindowTable[slot] != 0) SaveDebugWindowPlacement(slot, 1);
  }
}

void ResetDebugWindowPlacements() {
  SystemSave.debugWindowsHidden = 0;
  for (DebugWindowPlacement& placement : SystemSave.debugWindowPlacements) {
    // The old numbers stay in the record; the mark alone makes the readers ignore them.
    placement.notStored = 1;
    placement.reopen = 0;
  }
  // Forgets the handles without destroying anything, so open windows have to be closed before this
  // call, as the menu's reset does.
  std::fill(std::begin(DebugWindowTable), std::end(DebugWindowTable), 0);
  SystemSave.flagStatusPlacement.notStored = 1;
  SystemSave.readFlagStatusPlacement.notStored = 1;
  SystemSave.cgStatusPlacement.notStored = 1;
  SystemSave.sceneSelectPlacement.notStored = 1;
}

void RefreshDebugWindows(int full) {
  RefreshAllFlagWindows(full);
  for (const RefreshStep& step : kRefreshOrder) {
    // Full-only steps want exactly 1, while the raw value goes on to each window's refresh.
    if (!step.fullOnly || full == 1) RefreshSlot(step.slot, full);
  }
}

void RefreshDebugWindowsKeepObjects() {
  // Remembered before the refresh, so each watch that is switched on is switched off again even if
  // its window's state changes in between.
  const bool objects = DebugWindowTable[kDebugWindowSlotObjects] != 0;
  const bool children = DebugWindowTable[kDebugWindowSlotObjChildren] != 0;
  if (objects) WatchObjChanges(1);
  if (children) WatchObjChildChanges(1);
  RefreshDebugWindows(0);
  if (objects) WatchObjChanges(0);
  if (children) WatchObjChildChanges(0);
}

int IsDebugWindowOpen(int slot) { return ValidSlot(slot) && DebugWindowTable[slot] != 0 ? 1 : 0; }

int IsCursorOverDebugWindow() {
  // With the host closed there is no window to be over, and its cursor is not asked for.
  if (!platform::IsToolHostOpen()) return 0;
  const platform::Point cursor = platform::ToolHostCursor();
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    if (DebugWindowTable[slot] == 0) continue;
    const WinRect rect = DebugWindowRect(slot);
    if (cursor.x >= rect.left && cursor.x <= rect.right && cursor.y >= rect.top &&
        cursor.y <= rect.bottom) {
      return 1;
    }
  }
  return 0;
}

int IsDebugWindowActive() {
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    if (IsDebugWindowSlotActive(slot) != 0) return 1;
  }
  return 0;
}

int IsDebugWindowSlotActive(int slot) {
  return ValidSlot(slot) && DebugWindowTable[slot] != 0 && IsDebugWindowFocused(slot) ? 1 : 0;
}

void CollectDebugSnapRects(DebugWindowHandle excluded) {
  // The debug windows live in the host, the main window on the screen: a debug window snaps to
  // the host's client area and its neighbours, the main window to the screen's work area and
  // the debug windows where the host shows them.
  WinRect origin{};
  // Window rectangles count from the host's corner, so for the main window they are shifted to the
  // screen: with the host at 100,50 a window at left 20 enters the table at 120. For a debug
  // window the origin stays 0,0.
  if (excluded == 0) {
    BeginSnapRectTable();
    const platform::Rect host = platform::ToolHostScreenRect();
    origin = {host.x, host.y, host.x, host.y};
  } else {
    const platform::WindowSize host = platform::ToolHostClientSize();
    // Starts the table by hand, so that the host's client area is its first entry in place of what
    // BeginSnapRectTable puts there.
    SnapRectTable.count = 0;
    AddSnapRect({0, 0, host.width, host.height});
  }
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    if (DebugWindowTable[slot] == 0 || DebugWindowTable[slot] == excluded) continue;
    const WinRect rect = DebugWindowRect(slot);
    AddSnapRect({rect.left + origin.left, rect.top + origin.top, rect.right + origin.left,
                 rect.bottom + origin.top});
  }
}

void SnapMainWindowToDebugWindows(WinRect* rect) {
  if (rect == nullptr) return;
  CollectDebugSnapRects(0);
  // No cursor reaches this function, so the rectangle's own top left corner serves as the drag
  // point. The drag goes under kMainWindowDrag, a key with all bits set that cannot be mistaken
  // for the 0 of a closed slot.
  DebugWndTrackMove(&WindowDragState, kMainWindowDrag, *rect, rect->left, rect->top);
  DebugWndSnapMove(DragRect(WindowDragState), rect);
}

// Brings values from a file into the ranges the windows rely on, field by field, so one bad value
// does not cost the rest of the record.
void SanitizeDebuggerSystemSave(SystemSaveRecord& save) {
  if (save.debugWindowsHidden != 0 && save.debugWindowsHidden != 1) save.debugWindowsHidden = 0;
  auto placement = [](DebugWindowPlacement& p) {
    // A damaged mark becomes not stored, so the rectangle beside it is ignored and the window is
    // placed afresh.
    if (p.notStored != 0 && p.notStored != 1) p.notStored = 1;
    for (int& width : p.columnWidths) width = ClampColumnWidth(width);
  };
  for (DebugWindowPlacement& p : save.debugWindowPlacements) placement(p);
  placement(save.debugWindowExtraPlacement);
  for (int& width : save.objColumnWidths) width = ClampColumnWidth(width);
  for (int& width : save.objChildColumnWidths) width = ClampColumnWidth(width);
  if (save.bankViewerUpdateMode < 0 || save.bankViewerUpdateMode > 2) save.bankViewerUpdateMode = 0;
  MsgWinInfoSettings& msgWinInfo = save.msgWinInfoSettings;
  // The view count itself is already out of range, as views number from 0.
  if (msgWinInfo.view < 0 || msgWinInfo.view >= kMsgWinInfoViews) msgWinInfo.view = 0;
  if (msgWinInfo.showUnused != 0 && msgWinInfo.showUnused != 1) msgWinInfo.showUnused = 0;
  if (save.bankViewerView < 0 || save.bankViewerView > 19) save.bankViewerView = 0;
  if (save.bankViewerSizeMode < 0 || save.bankViewerSizeMode > 2) save.bankViewerSizeMode = 0;
  SanitizeSourceDebuggerOptions(save.sourceDebuggerOptions);
  SanitizeObjInfoSettings(save.objInfoSettings);
  if (save.readFlagAutoFollow != 0 && save.readFlagAutoFollow != 1) save.readFlagAutoFollow = 0;
  int32_t& readFlagStatusStored = save.readFlagStatusPlacement.notStored;
  if (readFlagStatusStored != 0 && readFlagStatusStored != 1) readFlagStatusStored = 1;
  for (int32_t& on : save.quickSaveEnabled) {
    // Unlike most switches here, a damaged one falls to on.
    if (on != 0 && on != 1) on = 1;
  }
  const int scene = save.sceneChoice[0], entry = save.sceneChoice[1];
  // Scene and entry are judged as a pair: 12 with -1 turns into -1 with -1. The menu takes that as
  // no choice and opens the scene dialog, so a half-valid pair does not reach a restart.
  if (!(scene == -1 && entry == -1) &&
      !(scene >= 0 && scene <= 9999 && entry >= 0 && entry <= 99)) {
    save.sceneChoice[0] = save.sceneChoice[1] = -1;
  }
}

int IsReadFlagInfoWindowOpen() {
  return DebugWindowTable[kDebugWindowSlotReadFlagInfo] != 0 ? 1 : 0;
}

}  // namespace sf
