// The plain geometric drawers: rectangle fills, outlines and lines in a colour at an alpha
// through an optional tile mask, lines and outlines inverted onto the drawing surface, the row
// end points of a line, and the mapping between the two rectangles of a mapped message window.
#pragma once

#include <cstdint>

#include "kernels/blit_state.h"

namespace sf {

// The parameters of the fill, the outline and the line. For a line (x1, y1) and (x2, y2) are its
// end points, the line running from the first to the second; rectangle corners come in any
// order.
struct FillRectRecord {
  std::uint32_t* pixels;  // destination, width x height 32-bit pixels; null draws nothing
  std::int32_t width;
  std::int32_t height;
  std::int32_t x1, y1, x2, y2;
  std::int32_t red, green, blue;                // low bytes
  std::int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
  TileMask mask;
  std::int32_t alpha;  // low byte: 0 draws nothing, 255 opaque
  std::int32_t mode;   // not read by these drawers
};
using LineRecord = FillRectRecord;

// Fills the rectangle, cut to the clip. Opaque pixels become (B, G, R, 255); a pixel blended at
// a weight below 255 keeps its alpha byte.
void FillRectColor(FillRectRecord record);

// The bands of the screen (the size of bank 0) outside an inner rectangle, in the order top,
// bottom, left, right; a band is used only when the rectangle leaves room for it.
struct BorderRects {
  std::int32_t used[4];
  std::int32_t x1[4], y1[4], x2[4], y2[4];  // inclusive
};
void ComputeBorderRects(BorderRects* out, int top, int width, int height, int left);
// Fills the used bands opaque black on the DrawSurface within the DrawClip.
void FillBorderRectsBlack(const BorderRects& bands);

// The outline from DrawLine calls that never draw a corner twice.
void DrawRectOutline(FillRectRecord record);

// The line, clipped first, with both end points drawn.
void DrawLine(LineRecord record);

// Inverts the colour bytes under the line; drawing the same line again restores the pixels.
void DrawInvertLine(std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::int32_t x1,
                    std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t clipX1,
                    std::int32_t clipY1, std::int32_t clipX2, std::int32_t clipY2);

// Inverts the outline on the DrawSurface within the DrawClip.
void DrawInvertRectOutline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// One point (x, y) per row of the line from y1 to y2: side 0 the left end of the row's run, 1 the
// right end. Returns the number of points, or 0 (nothing written) when the line has more rows
// than `capacity` points.
std::int32_t BuildLinePoints(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             std::int32_t* points, std::int32_t capacity, std::int32_t side);
// The same walk giving both ends: (left, right, y) per row, three ints a row.
std::int32_t BuildLineRuns(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           std::int32_t* runs, std::int32_t capacity);

// The two rectangles of a message window drawn mapped from one rectangle onto another; each
// pair of coordinates may come in either order. Written by the message-window drawing.
struct MsgWinMapRectsRecord {
  std::int32_t srcX1, srcX2, srcY1, srcY2;
  std::int32_t dstX1, dstX2, dstY1, dstY2;
  std::int32_t active;  // the mapping is in force
};
extern MsgWinMapRectsRecord MsgWinMapRects;

// Maps the rectangle in place from MsgWinMapRects's source rectangle onto its target; an axis
// whose two sizes are equal is left as it is.
void MapPointBetweenRects(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);

}  // namespace sf
