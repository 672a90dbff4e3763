// Window snapping: the drag record shared by every window that snaps to its neighbours, the
// table of rectangles it snaps to, and the tracking and snapping of one move or size step.
#pragma once

#include <cstdint>

namespace sf {

// A rectangle of the screen or of a client area: left, top, right, bottom.
struct WinRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
  friend bool operator==(const WinRect&, const WinRect&) = default;
};

struct WindowDragRecord {
  std::int32_t active;  // 0 idle, 2 while a drag is tracked
  std::int32_t mode;    // 1 move, 2 size
  std::uintptr_t window;
  std::int32_t offsetX;
  std::int32_t offsetY;
  std::int32_t width;
  std::int32_t height;
  std::int32_t rect[4];  // left, top, right, bottom in screen coordinates
};
extern WindowDragRecord WindowDragState;

// The rectangles a dragged window snaps to: the usable display area first, then the other
// windows. The debug windows fill it before each move or size step.
constexpr int kSnapRectMax = 72;
struct SnapRectTableRecord {
  int count;
  WinRect rects[kSnapRectMax];
};
extern SnapRectTableRecord SnapRectTable;

// Starts the table with the display's usable area as its only rectangle.
void BeginSnapRectTable();
// Adds a rectangle while fewer than kSnapRectMax are stored.
void AddSnapRect(const WinRect& rect);

// Sizing edges of a sizing step (1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom,
// 7 bottom-left, 8 bottom-right).
constexpr int kSizingLeft = 1;
constexpr int kSizingBottomRight = 8;

// One step of a move: the record's rectangle is rebuilt from the cursor (screen coordinates) and
// the offsets the drag took at its first step, so a snap never accumulates.
void DebugWndTrackMove(WindowDragRecord* record, std::uintptr_t window, const WinRect& proposed,
                       int cursorX, int cursorY);
// The same for a sizing step: only the moving edges follow the cursor.
void DebugWndTrackSize(WindowDragRecord* record, std::uintptr_t window, int edge,
                       const WinRect& proposed, int cursorX, int cursorY);
// Snaps a moving rectangle to SnapRectTable (its size kept) into out.
void DebugWndSnapMove(const WinRect& rect, WinRect* out);
// Snaps the moving edges of a sizing rectangle into out.
void DebugWndSnapSize(const WinRect& rect, int edge, WinRect* out);
// The record's rectangle as a WinRect.
WinRect DragRect(const WindowDragRecord& record);

}  // namespace sf
