// Wipe mask shapes: the 8-bit masks that reveal the new picture of a pattern transition pixel by
// pixel, level 255 first and level 0 last, drawn procedurally once when the transition starts.
// The mask repeats from the transition rectangle's origin, so a small mask is a tile.
#pragma once

#include <cstdint>

#include "graphics/grp_bank_ops.h"

namespace sf {

// A mask: width x height level bytes, rows back to back, in a block tagged "VYKMASK" that the
// owner frees. The same record as a mask slot.
using MaskImage = MaskSlotRecord;

enum MaskShape : int {
  kMaskCellsDither = 0,
  kMaskFan = 1,
  kMaskPairedStripes = 2,
  kMaskBars = 3,
  kMaskCloseTopBottom = 4,
  kMaskCellsDither2 = 5,
  kMaskCellsSpiral = 6,
  kMaskCellsRows = 7,
  kMaskStaggeredRuns = 8,
  kMaskOpposedRamps = 9,
  kMaskDiagonal = 10,
  kMaskLinearRamp = 11,
  kMaskConcentric = 12,
  kMaskFourCorners = 13,
  kMaskBothEnds = 14,
  kMaskOffsetRamps = 15,
  kMaskRandomBlocks = 16,
  kMaskCross = 17,
  kMaskPinwheel = 18,
};

// Allocates the mask's block (the record must hold none), sizes it as the shape decides and
// draws the shape. For shapes 8, 9, 11, 14 and 15 orient is the transition's effect value 1.
// Returns 1 when drawn, 0 when the mask would be empty or could not be allocated (no block).
int MaskDrawShape(int shape, int param1, MaskImage& mask, int width, int height, int orient,
                  int param2, int param3);

// The drawing primitives, each clipped to the mask: nothing is written outside its block.
// A Bresenham line with both end points.
void MaskDrawLine(MaskImage& mask, int x1, int y1, int x2, int y2, int level);
// The rectangle's border (corners in any order).
void MaskDrawRectOutline(MaskImage& mask, int xa, int ya, int xb, int yb, int level);
// Every row from ya to yb (either order) filled from x1 to x2 (either order).
void MaskFillRect(MaskImage& mask, int ya, int yb, int x1, int x2, int level);
// The filled triangle, split at its middle row unless two vertices share a row.
void MaskFillTriangle(MaskImage& mask, int x0, int y0, int x1, int y1, int x2, int y2, int level);
// The rows between the two edges from the apex to end A and to end B, as far as the shorter one.
void MaskFillBetweenEdges(MaskImage& mask, int apexX, int apexY, int ax, int ay, int bx, int by,
                          int level);

// The clock wipe: four quadrants of 1 << exponent blades each, swept clockwise.
struct MaskFanQuadrant {
  std::int32_t centreX, centreY;
  std::int32_t startX, startY;
};
void MaskFanGeometry(int width, int height, MaskFanQuadrant (&quadrants)[4]);
void MaskFillSector(MaskImage& mask, const MaskFanQuadrant& quadrant, double angle0, double angle1);
void MaskDrawFan(MaskImage& mask, int width, int height, int exponent);

}  // namespace sf
