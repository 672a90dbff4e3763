// Integer geometry shared by the drawing code: clipping a segment or a rectangle to a
// rectangle, and walking a few steps along a line. Rectangles are inclusive on both corners.
#pragma once

#include <cstdint>

namespace sf {

// Lengths and places beyond this (only damaged saves and scenes hold them) would overflow the
// 32-bit end points and error terms of the drawing code; such drawings draw nothing.
constexpr int64_t kCoordLimit = int64_t{1} << 30;

// A place summed wide from values a scene or a save may set to any int, kept within the limit.
constexpr int32_t ClampCoord(int64_t v) {
  return static_cast<int32_t>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}

// Clips the segment in place to the rectangle. Returns 1 with both end points on or inside it
// when some of the segment is inside, else 0 with the end points unchanged. The first end point
// stays the first.
int ClipLineToRect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);

// Orders the corners of rectangle a and of rectangle b (b's are written back), then cuts b to a.
// Returns 1 when they overlap (touching counts), else 0.
int ClipRectToRect(int32_t ax1, int32_t ax2, int32_t ay1, int32_t ay2, int32_t& bx1, int32_t& by1,
                   int32_t& bx2, int32_t& by2);

// The point reached after at most n steps of the line walk from (fromX, fromY) toward (toX, toY).
void StepAlongLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t n, int32_t* outX,
                   int32_t* outY);

}  // namespace sf
