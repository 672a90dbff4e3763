/*
 * Follows a window drag and pulls the dragged rectangle onto nearby edges. BeginSnapRectTable and
 * then AddSnapRect fill the table that the snap functions scan, so they have to run first. The
 * tracking functions rebuild the unsnapped rectangle in the drag record from the cursor, and the
 * snap functions write their result to a separate output. Because the record never receives the
 * snapped edges from them, a window comes loose again once the cursor has moved far enough.
 */
#include "base/window_snap.h"

#include <cstdint>
#include <optional>

#include "platform/window.h"

namespace sf {

WindowDragRecord WindowDragState = {};
SnapRectTableRecord SnapRectTable = {};

namespace {

// Edges that come this close snap together.
constexpr int kSnapDistance = 6;

bool Near(std::int32_t d) {
  // One unsigned comparison tests both limits: -6 becomes 0 and 6 becomes 12, which pass, while -7
  // wraps to a huge number and fails.
  return static_cast<std::uint32_t>(d + kSnapDistance) <= 2u * kSnapDistance;
}

bool MovesLeft(int edge) { return edge == 1 || edge == 4 || edge == 7; }
bool MovesRight(int edge) { return edge == 2 || edge == 5 || edge == 8; }
bool MovesTop(int edge) { return edge == 3 || edge == 4 || edge == 5; }
bool MovesBottom(int edge) { return edge == 6 || edge == 7 || edge == 8; }

// Which of the four cases (0 to 3) the scan tests on each axis.
struct SnapCases {
  bool vertical[4];
  bool horizontal[4];
};

// The shifts of the last hit on each axis over the whole table; nothing where none hit.
struct SnapShifts {
  std::optional<std::int32_t> vertical;
  std::optional<std::int32_t> horizontal;
};

SnapShifts ScanSnapTable(const WinRect& r, const SnapCases& cases) {
  SnapShifts shifts;
  // The limit keeps the scan inside the array, and a negative count scans nothing.
  const int count = SnapRectTable.count < kSnapRectMax ? SnapRectTable.count : kSnapRectMax;
  for (int i = 0; i < count; ++i) {
    const WinRect& t = SnapRectTable.rects[i];
    // The rectangles must overlap or nearly touch on both axes, or a window far away would attract
    // edges that merely line up with its own. The comparisons are strict: against a right edge of
    // 100, a left edge of 105 passes and 106 does not.
    if (!(r.top < t.bottom + kSnapDistance && r.bottom > t.top - kSnapDistance &&
          r.left < t.right + kSnapDistance && r.right > t.left - kSnapDistance)) {
      continue;
    }
    // Cases 0 and 1 move the top or left edge, cases 2 and 3 the bottom or right one.
    // DebugWndSnapSize relies on this order when it enables cases.
    const std::int32_t vertical[4] = {t.top - r.top, t.bottom - r.top, t.top - r.bottom,
                                      t.bottom - r.bottom};
    const std::int32_t horizontal[4] = {t.left - r.left, t.right - r.left, t.left - r.right,
                                        t.right - r.right};
    for (int c = 0; c < 4; ++c) {
      // A later hit replaces an earlier one even when it is farther away: shifts of 2 and then -5
      // leave -5.
      if (cases.vertical[c] && Near(vertical[c])) shifts.vertical = vertical[c];
      if (cases.horizontal[c] && Near(horizontal[c])) shifts.horizontal = horizontal[c];
    }
  }
  return shifts;
}

}  // namespace

void BeginSnapRectTable() {
  const platform::ScreenArea area = platform::GetUsableDisplayArea();
  SnapRectTable.count = 1;
  SnapRectTable.rects[0] = {area.left, area.top, area.right, area.bottom};
}

void AddSnapRect(const WinRect& rect) {
  if (SnapRectTable.count < 0) SnapRectTable.count = 0;
  if (SnapRectTable.count < kSnapRectMax) SnapRectTable.rects[SnapRectTable.count++] = rect;
}

WinRect DragRect(const WindowDragRecord& record) {
  return {record.rect[0], record.rect[1], record.rect[2], record.rect[3]};
}

void DebugWndTrackMove(WindowDragRecord* record, std::uintptr_t window, const WinRect& proposed,
                       int cursorX, int cursorY) {
  // An idle record, another window or another mode counts as a first step. With the cursor at 130
  // and left at 100 the offset is 30; a later cursor at 150 puts left at 120, whatever is proposed
  // then.
  if (!(record->active == 2 && record->window == window && record->mode == 1)) {
    record->offsetX = cursorX - proposed.left;
    record->offsetY = cursorY - proposed.top;
    record->width = proposed.right - proposed.left;
    record->height = proposed.bottom - proposed.top;
  }
  record->rect[0] = cursorX - record->offsetX;
  record->rect[1] = cursorY - record->offsetY;
  record->rect[2] = record->rect[0] + record->width;
  record->rect[3] = record->rect[1] + record->height;
  // This function does not set active back to 0, so the record must be made idle between two moves
  // of one window for the second to take new offsets.
  record->active = 2;
  record->mode = 1;
  record->window = window;
}

void DebugWndTrackSize(WindowDragRecord* record, std::uintptr_t window, int edge,
                       const WinRect& proposed, int cursorX, int cursorY) {
  // The fixed edges keep these proposed values; the moving ones are overwritten at the end.
  record->rect[0] = proposed.left;
  record->rect[1] = proposed.top;
  record->rect[2] = proposed.right;
  record->rect[3] = proposed.bottom;
  if (!(record->active == 2 && record->window == window && record->mode == 2)) {
    // Offsets are taken just for the axes this edge moves, so the edge has to stay the same
    // throughout a drag.
    if (MovesLeft(edge)) record->offsetX = cursorX - proposed.left;
    if (MovesRight(edge)) record->offsetX = cursorX - proposed.right;
    if (MovesTop(edge)) record->offsetY = cursorY - proposed.top;
    if (MovesBottom(edge)) record->offsetY = cursorY - proposed.bottom;
  }
  record->active = 2;
  record->window = window;
  record->mode = 2;
  if (MovesLeft(edge)) record->rect[0] = cursorX - record->offsetX;
  if (MovesRight(edge)) record->rect[2] = cursorX - record->offsetX;
  if (MovesTop(edge)) record->rect[1] = cursorY - record->offsetY;
  if (MovesBottom(edge)) record->rect[3] = cursorY - record->offsetY;
}

void DebugWndSnapMove(const WinRect& rect, WinRect* out) {
  const SnapShifts shifts =
      ScanSnapTable(rect, {{true, true, true, true}, {true, true, true, true}});
  WinRect result = rect;
  if (shifts.vertical) {
    result.top += *shifts.vertical;
    result.bottom += *shifts.vertical;
  }
  if (shifts.horizontal) {
    result.left += *shifts.horizontal;
    result.right += *shifts.horizontal;
  }
  *out = result;
}

void DebugWndSnapSize(const WinRect& rect, int edge, WinRect* out) {
  const bool top = MovesTop(edge), bottom = MovesBottom(edge);
  const bool left = MovesLeft(edge), right = MovesRight(edge);
  // Leaving out the cases of the fixed edges keeps them in place: edge 8 enables cases 2 and 3 on
  // both axes.
  const SnapShifts shifts =
      ScanSnapTable(rect, {{top, top, bottom, bottom}, {left, left, right, right}});
  WinRect result = rect;
  // A shift exists only if an edge of that axis moves, so when it is not the top it must be the
  // bottom.
  if (shifts.vertical) (top ? result.top : result.bottom) += *shifts.vertical;
  if (shifts.horizontal) (left ? result.left : result.right) += *shifts.horizontal;
  *out = result;
}

}  // namespace sf
