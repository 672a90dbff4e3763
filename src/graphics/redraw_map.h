// What must be recomposed and presented this frame. Every change that shows on the screen marks
// its area in the RedrawMap, a grid of 8 x 8-pixel cells; once per frame the compositor merges
// the marked cells into the RedrawRectList, composes inside those rectangles only, and the
// presentation repaints only them.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

constexpr int kRedrawCellSize = 8;

// One byte per cell, row by row, 1 for a cell to redraw; the screen size it covers is its clip.
// Made once at start-up (tag "VYK_DISP_AREA_MAP", zero-filled); without it every operation on
// the map does nothing.
struct RedrawMapRecord {
  MemBlock cells;
  int columns = 0;  // the screen width divided by 8, rounded up
  int rows = 0;
  int screenWidth = 0;
  int screenHeight = 0;
};
extern RedrawMapRecord RedrawMap;

// A changed screen rectangle, inclusive corners in screen pixels.
struct RedrawRect {
  std::int32_t x1, y1, x2, y2;
  friend bool operator==(const RedrawRect&, const RedrawRect&) = default;
};

// The changed screen rectangles of the frame: the merge fills it, the presentation reads it.
struct RedrawRectListRecord {
  MemBlock block;  // capacity RedrawRects, tag "REDISPRECT"; no block before the first push
  std::int32_t capacity;
  std::int32_t count;

  const RedrawRect* Items() const { return block.As<const RedrawRect>(); }
};
extern RedrawRectListRecord RedrawRectList;

// The list grows by this many rectangles at a time.
constexpr int kRedrawRectGrowth = 512;

// Set to 1 by whatever needs the whole frame recomposed (a load into bank 0, a new presented
// buffer, a debug overlay); the compositor then marks every cell, the frame render clears it.
extern int FullRedrawFlag;

// Makes the map for a screen of this size; RedrawMapFree undoes it.
void RedrawMapCreate(int screenWidth, int screenHeight);
void RedrawMapFree();

// Appends a rectangle as given (no clipping), growing the list by kRedrawRectGrowth.
void PushRedrawRect(RedrawRectListRecord& list, int x1, int y1, int x2, int y2);

// Marks the cells a rectangle (corners in either order) touches on the screen.
void RedrawMarkRect(int x1, int y1, int x2, int y2);
// Clears the cells that lie wholly inside a rectangle; cells it covers only in part stay.
void RedrawClearRect(int x1, int y1, int x2, int y2);
// Marks every rectangle of a list.
void RedrawMarkRectList(const RedrawRectListRecord& list);
// Makes RedrawRectList the one whole-screen rectangle, and has the next composition recompose the
// whole frame: the list is emptied before each composition, so the list alone would not reach it.
void RequestFullRedraw();
// Merges the marked cells into rectangles appended to RedrawRectList and clears the map.
void RedrawBuildRectList();

}  // namespace sf
