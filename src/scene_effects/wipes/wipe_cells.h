// The cell transitions (280 to 285, 290 to 295): the transition rectangle cut into a grid whose
// cells, put in raster, zigzag, spiral or random order, arrive one after another with the new
// picture (280s) or leave with the old one (290s), each fading, spinning, growing or shrinking
// and flying in from or out to its start point as the last digit and E4, E5 say. The set-up
// builds the cell table once; the drawers draw within the clip they are given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

// One cell: its rectangle in the picture, its place on the screen and the offset of the point
// its flight starts (280s) or ends (290s) at from its place.
struct WipeCellRecord {
  std::int32_t srcX1, srcY1, srcX2, srcY2;
  std::int32_t dstX1, dstY1, dstX2, dstY2;
  std::int32_t startX, startY;
};
static_assert(sizeof(WipeCellRecord) == 40);
static_assert(offsetof(WipeCellRecord, dstX1) == 16);
static_assert(offsetof(WipeCellRecord, startX) == 32);

// The random order of n cells: for each place a cell drawn by GetRandom, or when that one is
// taken the next free one after it, wrapping to 0.
void WipeCellRandomOrder(int n, int* order);

void WipeSetupCells();
// 280 to 285: the new picture's cells arrive; 290 to 295: the old picture's cells leave.
void WipeDrawCellsIn(int x1, int y1, int x2, int y2);
void WipeDrawCellsOut(int x1, int y1, int x2, int y2);

}  // namespace sf
