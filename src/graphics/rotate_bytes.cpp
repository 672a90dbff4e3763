#include "graphics/rotate_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/clip_geometry.h"
#include "graphics/draw_surface.h"
#include "graphics/rotate_blit.h"

namespace sf {

namespace {

struct ByteImage {
  const uint8_t* pixels;
  int32_t width, height;
};

// One destination span: its row, its first x and length, and the x range that may be written.
struct ByteSpan {
  uint8_t* row;
  int64_t x, length, firstWritable, lastWritable;
};

// Walks the source line (u, v) -> (u2, v2), already inside the image, sample by sample, and
// spreads the samples over the span: the span's error grows by its length per sample and each
// time it turns non-negative a destination pixel takes the sample. `skipped` samples cut off
// the line's start only move the destination.
void ByteSpanCopy(const ByteImage& src, ByteSpan span, int64_t samples, int64_t skipped, int64_t u,
                  int64_t v, int64_t u2, int64_t v2) {
  int64_t error = -samples;
  int64_t x = span.x;
  for (int64_t i = 0; i < skipped; ++i) {
    for (error += span.length; error >= 0; error -= samples) ++x;
  }
  const int64_t du = std::llabs(u2 - u), dv = std::llabs(v2 - v);
  const int64_t su = u2 >= u ? 1 : -1, sv = v2 >= v ? 1 : -1;
  const bool uMajor = du >= dv;
  const int64_t major = uMajor ? du : dv, minor = uMajor ? dv : du;
  int64_t walk = -major;
  for (int64_t i = 0; i <= major; ++i) {
    const uint8_t level = src.pixels[v * src.width + u];
    for (error += span.length; error >= 0; error -= samples, ++x) {
      if (x > span.lastWritable) return;
      if (x >= span.firstWritable) span.row[x] = level;
    }
    (uMajor ? u : v) += uMajor ? su : sv;
    walk += 2 * minor;
    if (walk >= 0) {
      (uMajor ? v : u) += uMajor ? sv : su;
      walk -= 2 * major;
    }
  }
}

// Spreads the source line (us, vs) -> (ue, ve) over the span; the part of the line outside the
// source is cut off first, its samples still counted.
void DrawByteSpanLine(const ByteImage& src, const ByteSpan& span, int32_t us, int32_t vs,
                      int32_t ue, int32_t ve) {
  if (!src.pixels) return;
  int32_t x1 = 0, y1 = 0, x2 = src.width - 1, y2 = src.height - 1;
  NormalizeClipRect(x1, y1, x2, y2, src.width, src.height);
  int32_t cu1 = us, cv1 = vs, cu2 = ue, cv2 = ve;
  if (!ClipLineToRect(cu1, cv1, cu2, cv2, x1, y1, x2, y2)) return;
  const int64_t du = std::llabs(static_cast<int64_t>(ue) - us);
  const int64_t dv = std::llabs(static_cast<int64_t>(ve) - vs);
  const int64_t samples = std::max(du, dv) + 1;
  const int64_t skipped = du >= dv ? std::llabs(static_cast<int64_t>(cu1) - us)
                                   : std::llabs(static_cast<int64_t>(cv1) - vs);
  ByteSpanCopy(src, span, samples, skipped, cu1, cv1, cu2, cv2);
}

struct ByteScan {
  ByteImage src;
  uint8_t* dstPixels;
  int32_t dstWidth, dstHeight;
  double cx, cy, px, py, zx, zy;
  RotatePoint p[4];
};

ByteSpan SpanOf(const ByteScan& s, int64_t y, int64_t xs, int64_t xe) {
  return {s.dstPixels + y * s.dstWidth, xs, xe - xs + 1, std::max<int64_t>(xs, 0),
          std::min<int64_t>(xe, s.dstWidth - 1)};
}

void RotateBytesScanAxisAligned(const ByteScan& s, bool mirrorX, bool mirrorY) {
  const int64_t top = TruncToCoord(s.p[0].y);
  const int64_t rows = TruncToCoord(s.p[3].y) - top + 1;
  if (rows <= 0) return;
  int64_t left = TruncToCoord(s.p[0].x), right = TruncToCoord(s.p[1].x);
  if (mirrorX) std::swap(left, right);
  const int32_t lastCol = s.src.width - 1;
  int64_t srcRow = mirrorY ? s.src.height - 1 : 0, error = 0;
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t y = top + i;
    if (y >= 0 && y < s.dstHeight && right >= 0 && left < s.dstWidth) {
      const int32_t row = static_cast<int32_t>(srcRow);
      DrawByteSpanLine(s.src, SpanOf(s, y, left, right), mirrorX ? lastCol : 0, row,
                       mirrorX ? 0 : lastCol, row);
    }
    for (error += s.src.height; error >= rows; error -= rows) srcRow += mirrorY ? -1 : 1;
  }
}

void RotateBytesScanPolygon(const ByteScan& s, double sinInv, double cosInv) {
  const RotatePoint* sidesA[2][2] = {{&s.p[0], &s.p[1]}, {&s.p[1], &s.p[2]}};
  const RotatePoint* sidesB[2][2] = {{&s.p[0], &s.p[3]}, {&s.p[3], &s.p[2]}};
  int sideA = 0, sideB = 0;
  double fy = static_cast<double>(CeilToCoord(s.p[0].y));
  // Rows above the destination are passed in one jump: which sides are in use depends on fy.
  if (fy < 0) fy = 0;
  auto advance = [&fy](const RotatePoint* sides[2][2], int& side) {
    while (sides[side][1]->y < fy) {
      if (side == 1) return false;
      side = 1;
    }
    return true;
  };
  for (; fy <= s.dstHeight - 1; fy += 1.0) {
    if (!advance(sidesA, sideA) || !advance(sidesB, sideB)) return;
    const double xA = RotateSideX(*sidesA[sideA][0], *sidesA[sideA][1], fy);
    const double xB = RotateSideX(*sidesB[sideB][0], *sidesB[sideB][1], fy);
    const int64_t xs = TruncToCoord(std::min(xA, xB)), xe = TruncToCoord(std::max(xA, xB));
    if (xs >= s.dstWidth || xe < 0) continue;
    const double dY = fy - s.py;
    auto source = [&](int64_t x, int32_t& u, int32_t& v) {
      const double dX = static_cast<double>(x) - s.px;
      u = static_cast<int32_t>(TruncToCoord(s.cx + (dX * cosInv - dY * sinInv) / s.zx));
      v = static_cast<int32_t>(TruncToCoord(s.cy + (dX * sinInv + dY * cosInv) / s.zy));
    };
    int32_t us, vs, ue, ve;
    source(xs, us, vs);
    source(xe, ue, ve);
    DrawByteSpanLine(s.src, SpanOf(s, static_cast<int64_t>(fy), xs, xe), us, vs, ue, ve);
  }
}

}  // namespace

void RotateBlitBytes(uint8_t* dstPixels, int32_t dstHeight, const uint8_t* srcPixels,
                     int32_t srcWidth, int32_t srcHeight, int32_t centreX, int32_t centreY,
                     int32_t dstWidth, int32_t posX, int32_t posY, int32_t angle, int32_t zoomX,
                     int32_t zoomY) {
  if (!dstPixels || !srcPixels || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 ||
      srcHeight <= 0 || zoomX == 0 || zoomY == 0) {
    return;
  }
  ByteScan s{};
  s.src = {srcPixels, srcWidth, srcHeight};
  s.dstPixels = dstPixels;
  s.dstWidth = dstWidth;
  s.dstHeight = dstHeight;
  s.zx = std::clamp(zoomX, -20000, 20000) / 1000.0;
  s.zy = std::clamp(zoomY, -20000, 20000) / 1000.0;
  s.cx = centreX;
  s.cy = centreY;
  s.px = posX;
  s.py = posY;
  BuildSinCosTables();
  const int32_t a = (angle % 3600 + 3600) % 3600;
  const int32_t inverse = a == 0 ? 0 : 3600 - a;

  // The corners lie on the first and last pixels of the source.
  const double x1 = -s.cx * s.zx, x2 = (srcWidth - 1 - s.cx) * s.zx;
  const double y1 = -s.cy * s.zy, y2 = (srcHeight - 1 - s.cy) * s.zy;
  const RotatePoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  MapRotatedCorners(corners, a, zoomY < 0, s.px, s.py, s.p);

  // The integer vertices' box, one pixel wider on every side, decides visibility.
  int64_t left = TruncToCoord(s.p[0].x), right = left, top = TruncToCoord(s.p[0].y), bottom = top;
  for (const RotatePoint& q : s.p) {
    left = std::min(left, TruncToCoord(q.x));
    right = std::max(right, TruncToCoord(q.x));
    top = std::min(top, TruncToCoord(q.y));
    bottom = std::max(bottom, TruncToCoord(q.y));
  }
  if (left - 1 > dstWidth - 1 || top - 1 > dstHeight - 1 || right + 1 < 0 || bottom + 1 < 0) {
    return;
  }
  if (a == 0) {
    RotateBytesScanAxisAligned(s, zoomX < 0, zoomY < 0);
  } else {
    RotateBytesScanPolygon(s, RotateSinTable[inverse], RotateCosTable[inverse]);
  }
}

}  // namespace sf
