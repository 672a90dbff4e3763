#include "base/clip_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sf {

namespace {

enum OutCode : int { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

int OutCodeOf(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  int code = 0;
  if (x < left) {
    code |= kLeft;
  } else if (x > right) {
    code |= kRight;
  }
  if (y < top) code |= kAbove;
  if (y > bottom) code |= kBelow;
  return code;
}

// Halving search along the segment for the crossing with the line "axis = edge". (a, c) and
// (b, d) are the end points as (searched axis, other axis); the midpoints are taken in 64 bits so
// that the sum never overflows, rounding down. Returns the other-axis value at the crossing.
int64_t BisectCrossing(int64_t a, int64_t c, int64_t b, int64_t d, int64_t edge) {
  if (a > b) {
    std::swap(a, b);
    std::swap(c, d);
  }
  int64_t m = (a + b) >> 1, k = (c + d) >> 1;
  while (m != edge) {
    if (m < edge) {
      a = m;
      c = k;
    } else {
      b = m;
      d = k;
    }
    const int64_t nextM = (a + b) >> 1, nextK = (c + d) >> 1;
    if (nextM == m && nextK == k) break;
    m = nextM;
    k = nextK;
  }
  return k;
}

// Moves end point (x, y), which lies outside, onto the rectangle edge that the input segment
// crosses inside the rectangle: first the left or right edge it lies beyond, then the top or
// bottom one. Returns false when neither crossing lies on the rectangle.
bool MoveOntoRect(int64_t& x, int64_t& y, int code, const int64_t in[4], int64_t left, int64_t top,
                  int64_t right, int64_t bottom) {
  if (code & (kLeft | kRight)) {
    const int64_t edge = (code & kLeft) ? left : right;
    const int64_t k = BisectCrossing(in[0], in[1], in[2], in[3], edge);
    if (k >= top && k <= bottom) {
      x = edge;
      y = k;
      return true;
    }
  }
  if (code & (kAbove | kBelow)) {
    const int64_t edge = (code & kAbove) ? top : bottom;
    const int64_t k = BisectCrossing(in[1], in[0], in[3], in[2], edge);
    if (k >= left && k <= right) {
      x = k;
      y = edge;
      return true;
    }
  }
  return false;
}

}  // namespace

int ClipLineToRect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
  const int code1 = OutCodeOf(x1, y1, left, top, right, bottom);
  const int code2 = OutCodeOf(x2, y2, left, top, right, bottom);
  if (code1 & code2) return 0;
  if (code1 == 0 && code2 == 0) return 1;
  // Both end points are searched on the segment as it was passed in.
  const int64_t in[4] = {x1, y1, x2, y2};
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  if (code1 != 0 && !MoveOntoRect(ax, ay, code1, in, left, top, right, bottom)) return 0;
  if (code2 != 0 && !MoveOntoRect(bx, by, code2, in, left, top, right, bottom)) return 0;
  x1 = static_cast<int32_t>(ax);
  y1 = static_cast<int32_t>(ay);
  x2 = static_cast<int32_t>(bx);
  y2 = static_cast<int32_t>(by);
  return 1;
}

int ClipRectToRect(int32_t ax1, int32_t ax2, int32_t ay1, int32_t ay2, int32_t& bx1, int32_t& by1,
                   int32_t& bx2, int32_t& by2) {
  if (ax1 > ax2) std::swap(ax1, ax2);
  if (ay1 > ay2) std::swap(ay1, ay2);
  if (bx1 > bx2) std::swap(bx1, bx2);
  if (by1 > by2) std::swap(by1, by2);
  if (ax1 > bx2 || ax2 < bx1 || ay1 > by2 || ay2 < by1) return 0;
  bx1 = std::max(bx1, ax1);
  bx2 = std::min(bx2, ax2);
  by1 = std::max(by1, ay1);
  by2 = std::min(by2, ay2);
  return 1;
}

void StepAlongLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t n, int32_t* outX,
                   int32_t* outY) {
  const int64_t dx = std::llabs(static_cast<int64_t>(toX) - fromX);
  const int64_t dy = std::llabs(static_cast<int64_t>(toY) - fromY);
  const int64_t sx = toX >= fromX ? 1 : -1, sy = toY >= fromY ? 1 : -1;
  int64_t x = fromX, y = fromY;
  const int64_t steps = std::max<int64_t>(n, 0);
  if (dx == 0 || dy == 0) {
    x += sx * std::min(steps, dx);
    y += sy * std::min(steps, dy);
  } else {
    // The walk's minor-axis moves after s steps, in closed form: a long line costs no more than
    // a short one (a hik layer's path is laid out every frame).
    const bool xMajor = dx > dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int64_t s = std::min(steps, major);
    const auto k = static_cast<int64_t>((static_cast<__int128>(2 * minor) * s + major) /
                                        (2 * static_cast<__int128>(major)));
    x += sx * (xMajor ? s : k);
    y += sy * (xMajor ? k : s);
  }
  *outX = static_cast<int32_t>(x);
  *outY = static_cast<int32_t>(y);
}

}  // namespace sf
