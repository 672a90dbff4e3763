#include "graphics/zoom_blit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/blend_tables.h"

namespace sf {

namespace {

constexpr std::array<int32_t, 64> MakeZoomCurve() {
  std::array<int32_t, 64> table{};
  for (int i = 0; i < 64; ++i) {
    const int32_t n = 63 - i;
    table[i] = n * (n + 1) * (2 * n + 1) / 6;
  }
  return table;
}

// The mosaic's denominator: the larger side scaled by a power of two that keeps N / D fine for
// small rectangles while the products stay small.
int64_t MosaicDenominator(int64_t m) {
  constexpr int64_t kLimits[13] = {2, 5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240};
  for (int i = 0; i < 13; ++i) {
    if (m <= kLimits[i]) return m << (13 - i);
  }
  return m;
}

template <bool kOpaque>
void ZoomBlitRows(const uint32_t* src, int64_t srcStride, uint32_t* dst, int64_t dstStride,
                  int32_t cols, int32_t rows, int64_t n, int64_t d, int32_t alpha) {
  const int32_t* weight = ClrRow(alpha);
  int64_t rowAcc = 0;
  const uint32_t* sampleRow = src;
  for (int32_t y = 0; y < rows; ++y, dst += dstStride) {
    int64_t colAcc = 0;
    int32_t sampleCol = 0;
    for (int32_t x = 0; x < cols; ++x) {
      const uint32_t s = sampleRow[sampleCol];
      if constexpr (kOpaque) {
        dst[x] = s;
      } else {
        dst[x] = BlendColourBytes(s, dst[x], weight);
      }
      colAcc += n;
      if (colAcc >= d) {
        colAcc -= d;
        sampleCol = x + 1;
      }
    }
    rowAcc += n;
    if (rowAcc >= d) {
      rowAcc -= d;
      sampleRow = src + (y + 1) * srcStride;
    }
  }
}

}  // namespace

const std::array<int32_t, 64> ZoomCurveTable = MakeZoomCurve();

void ZoomBlit(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
              int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1, int32_t srcY2,
              int32_t zoom, int32_t alpha) {
  alpha &= 0xFF;
  const DrawSurfaceRecord surface = DrawSurface;
  if (!surface.pixels || !srcPixels || alpha == 0) return;
  int64_t x1 = srcX1, y1 = srcY1, x2 = srcX2, y2 = srcY2;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 >= srcWidth || x2 < 0 || y1 >= srcHeight || y2 < 0) return;
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, srcWidth - 1);
  y2 = std::min<int64_t>(y2, srcHeight - 1);

  int64_t dx1 = destX, dy1 = destY, dx2 = destX + (x2 - x1), dy2 = destY + (y2 - y1);
  if (dx1 >= surface.width || dx2 < 0 || dy1 >= surface.height || dy2 < 0) return;
  if (dx1 < 0) {
    x1 -= dx1;
    dx1 = 0;
  }
  if (dx2 >= surface.width) {
    x2 -= dx2 - (surface.width - 1);
    dx2 = surface.width - 1;
  }
  if (dy1 < 0) {
    y1 -= dy1;
    dy1 = 0;
  }
  if (dy2 >= surface.height) {
    y2 -= dy2 - (surface.height - 1);
    dy2 = surface.height - 1;
  }
  const int64_t cols = x2 - x1 + 1, rows = y2 - y1 + 1;
  if (cols <= 0 || rows <= 0) return;

  zoom &= 0xFF;
  if (zoom == 0) {
    FullBlitRecord plain{};
    plain.dstPixels = surface.pixels;
    plain.dstWidth = surface.width;
    plain.dstHeight = surface.height;
    plain.srcPixels = srcPixels;
    plain.srcWidth = srcWidth;
    plain.srcHeight = srcHeight;
    plain.originX = static_cast<int32_t>(x1);
    plain.originY = static_cast<int32_t>(y1);
    plain.destY = static_cast<int32_t>(dy1);
    plain.clipX1 = static_cast<int32_t>(dx1);
    plain.clipY1 = static_cast<int32_t>(dy1);
    plain.clipX2 = static_cast<int32_t>(dx2);
    plain.clipY2 = static_cast<int32_t>(dy2);
    plain.alpha = alpha;
    plain.blendMode = kBlendNormal;
    FullBlit(static_cast<int32_t>(dx1), plain);
    return;
  }
  const int64_t d = MosaicDenominator(std::max(cols, rows));
  const int64_t n = ZoomCurveTable[zoom / 4] * d / ZoomCurveTable[0];
  const uint32_t* src = srcPixels + y1 * srcWidth + x1;
  uint32_t* dst = surface.pixels + dy1 * surface.width + dx1;
  if (alpha == 255) {
    ZoomBlitRows<true>(src, srcWidth, dst, surface.width, static_cast<int32_t>(cols),
                       static_cast<int32_t>(rows), n, d, alpha);
  } else {
    ZoomBlitRows<false>(src, srcWidth, dst, surface.width, static_cast<int32_t>(cols),
                        static_cast<int32_t>(rows), n, d, alpha);
  }
}

}  // namespace sf
