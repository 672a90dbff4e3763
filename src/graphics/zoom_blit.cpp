#include "graphics/zoom_blit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/blend_pair.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"
#include "kernels/stretch_gather.h"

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

// The grid position whose source pixel position j shows: the step at which the accumulator
// last wrapped (n <= d, so it wraps at most once a step).
int64_t MosaicSample(int64_t j, int64_t n, int64_t d) {
  if (n == 0) return 0;
  const int64_t wraps = j * n / d;
  return (wraps * d + n - 1) / n;
}

// Draws grid positions x0 .. x0 + cols - 1 and y0 .. y0 + rows - 1 of the mosaic whose grid
// starts at src and dst: the blocks lie where the whole rectangle puts them. A block's row of
// samples is gathered once and copied or blended into each of its rows. With a base (rows as
// wide apart as dst's, lined up with them) the samples are blended over the base's pixels
// instead of dst's own, so dst is written once and never read.
template <bool kOpaque>
void ZoomBlitRows(const uint32_t* src, int64_t srcStride, uint32_t* dst, int64_t dstStride,
                  int64_t x0, int64_t y0, int32_t cols, int32_t rows, int64_t n, int64_t d,
                  int32_t alpha, const uint32_t* base = nullptr, int64_t baseStride = 0) {
  // Grow to the widest row drawn and stay: no frame allocates once they have.
  static std::vector<uint32_t> gathered;
  static std::vector<int32_t> sampleColumns;
  if (gathered.size() < static_cast<size_t>(cols)) {
    gathered.resize(static_cast<size_t>(cols));
    sampleColumns.resize(static_cast<size_t>(cols));
  }
  uint32_t* samples = gathered.data();
  const int32_t* weight = ClrRow(alpha);
  const NormalVectorRowFn blendRow = NormalRowsInUse().constAlpha;
  // Every block row samples the same columns: they are walked once, and each gathered row is
  // read through them a vector at a time.
  int32_t* columns = sampleColumns.data();
  int64_t colAcc = x0 * n - (x0 * n / d) * d, sampleCol = MosaicSample(x0, n, d);
  for (int32_t i = 0; i < cols; ++i) {
    columns[i] = static_cast<int32_t>(sampleCol);
    colAcc += n;
    if (colAcc >= d) {
      colAcc -= d;
      sampleCol = x0 + i + 1;
    }
  }
  const StretchGatherRowFn gather = StretchGatherRowInUse();
  int64_t rowAcc = y0 * n - (y0 * n / d) * d;
  int64_t sampleRow = MosaicSample(y0, n, d), gatheredRow = -1;
  dst += y0 * dstStride + x0;
  if (base != nullptr) base += y0 * baseStride + x0;
  for (int64_t y = y0; y < y0 + rows; ++y, dst += dstStride) {
    if (sampleRow != gatheredRow) {
      gather(src + sampleRow * srcStride, columns, cols, samples);
      gatheredRow = sampleRow;
    }
    if constexpr (kOpaque) {
      std::memcpy(dst, samples, static_cast<size_t>(cols) * 4);
    } else if (base != nullptr) {
      BlendPairRow(samples, base, dst, cols, nullptr, alpha);
      base += baseStride;
    } else {
      int32_t done = 0;
      if (blendRow != nullptr) {
        done = blendRow(reinterpret_cast<const uint8_t*>(samples), reinterpret_cast<uint8_t*>(dst),
                        cols, alpha);
      }
      for (int32_t i = done; i < cols; ++i) dst[i] = BlendColourBytes(samples[i], dst[i], weight);
    }
    rowAcc += n;
    if (rowAcc >= d) {
      rowAcc -= d;
      sampleRow = y + 1;
    }
  }
}

}  // namespace

const std::array<int32_t, 64> ZoomCurveTable = MakeZoomCurve();

void ZoomBlit(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
              int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1, int32_t srcY2,
              int32_t zoom, int32_t alpha) {
  ZoomBlitClipped(srcX2, destX, destY, srcPixels, srcWidth, srcHeight, srcX1, srcY1, srcY2, zoom,
                  alpha, 0, 0, DrawSurface.width - 1, DrawSurface.height - 1);
}

namespace {

// Where the cut rectangle lies and which part of it the clip draws; false when nothing is drawn.
struct ZoomPlacement {
  int64_t x1, y1;      // source corner of the cut rectangle
  int64_t dx1, dy1;    // its corner on the surface
  int64_t cols, rows;  // its size
  int64_t ox1, oy1;    // the drawn part, counted from its corner
  int64_t ox2, oy2;
};

bool PlaceZoom(int32_t srcX2, int32_t destX, int32_t destY, int32_t srcWidth, int32_t srcHeight,
               int32_t srcX1, int32_t srcY1, int32_t srcY2, int32_t clipX1, int32_t clipY1,
               int32_t clipX2, int32_t clipY2, const DrawSurfaceRecord& surface,
               ZoomPlacement& out) {
  int64_t x1 = srcX1, y1 = srcY1, x2 = srcX2, y2 = srcY2;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 >= srcWidth || x2 < 0 || y1 >= srcHeight || y2 < 0) return false;
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, srcWidth - 1);
  y2 = std::min<int64_t>(y2, srcHeight - 1);

  int64_t dx1 = destX, dy1 = destY, dx2 = destX + (x2 - x1), dy2 = destY + (y2 - y1);
  if (dx1 >= surface.width || dx2 < 0 || dy1 >= surface.height || dy2 < 0) return false;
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
  if (cols <= 0 || rows <= 0) return false;
  out = {x1,
         y1,
         dx1,
         dy1,
         cols,
         rows,
         std::max<int64_t>(clipX1 - dx1, 0),
         std::max<int64_t>(clipY1 - dy1, 0),
         std::min<int64_t>(clipX2 - dx1, cols - 1),
         std::min<int64_t>(clipY2 - dy1, rows - 1)};
  return out.ox1 <= out.ox2 && out.oy1 <= out.oy2;
}

// The mosaic's blocks of the placed rectangle, over base where one is given.
void DrawMosaic(const ZoomPlacement& at, const DrawSurfaceRecord& surface,
                const uint32_t* srcPixels, int32_t srcWidth, int32_t zoom, int32_t alpha,
                const uint32_t* basePixels, int32_t baseWidth) {
  const int64_t d = MosaicDenominator(std::max(at.cols, at.rows));
  const int64_t n = ZoomCurveTable[zoom / 4] * d / ZoomCurveTable[0];
  const uint32_t* src = srcPixels + at.y1 * srcWidth + at.x1;
  uint32_t* dst = surface.pixels + at.dy1 * surface.width + at.dx1;
  const uint32_t* base = basePixels != nullptr ? basePixels + at.dy1 * baseWidth + at.dx1 : nullptr;
  const auto drawCols = static_cast<int32_t>(at.ox2 - at.ox1 + 1);
  const auto drawRows = static_cast<int32_t>(at.oy2 - at.oy1 + 1);
  if (alpha == 255) {
    ZoomBlitRows<true>(src, srcWidth, dst, surface.width, at.ox1, at.oy1, drawCols, drawRows, n, d,
                       alpha);
  } else {
    ZoomBlitRows<false>(src, srcWidth, dst, surface.width, at.ox1, at.oy1, drawCols, drawRows, n, d,
                        alpha, base, baseWidth);
  }
}

}  // namespace

void ZoomBlitClipped(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
                     int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1,
                     int32_t srcY2, int32_t zoom, int32_t alpha, int32_t clipX1, int32_t clipY1,
                     int32_t clipX2, int32_t clipY2) {
  alpha &= 0xFF;
  const DrawSurfaceRecord surface = DrawSurface;
  if (!surface.pixels || !srcPixels || alpha == 0) return;
  ZoomPlacement at{};
  if (!PlaceZoom(srcX2, destX, destY, srcWidth, srcHeight, srcX1, srcY1, srcY2, clipX1, clipY1,
                 clipX2, clipY2, surface, at)) {
    return;
  }
  zoom &= 0xFF;
  if (zoom == 0) {
    FullBlitRecord plain{};
    plain.dstPixels = surface.pixels;
    plain.dstWidth = surface.width;
    plain.dstHeight = surface.height;
    plain.srcPixels = srcPixels;
    plain.srcWidth = srcWidth;
    plain.srcHeight = srcHeight;
    plain.originX = static_cast<int32_t>(at.x1);
    plain.originY = static_cast<int32_t>(at.y1);
    plain.destY = static_cast<int32_t>(at.dy1);
    plain.clipX1 = static_cast<int32_t>(at.dx1 + at.ox1);
    plain.clipY1 = static_cast<int32_t>(at.dy1 + at.oy1);
    plain.clipX2 = static_cast<int32_t>(at.dx1 + at.ox2);
    plain.clipY2 = static_cast<int32_t>(at.dy1 + at.oy2);
    plain.alpha = alpha;
    plain.blendMode = kBlendNormal;
    FullBlit(static_cast<int32_t>(at.dx1), plain);
    return;
  }
  DrawMosaic(at, surface, srcPixels, srcWidth, zoom, alpha, nullptr, 0);
}

bool ZoomBlitOverBaseClipped(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
                             int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1,
                             int32_t srcY2, int32_t zoom, int32_t alpha, int32_t clipX1,
                             int32_t clipY1, int32_t clipX2, int32_t clipY2,
                             const uint32_t* basePixels, int32_t baseWidth, int32_t baseHeight) {
  alpha &= 0xFF;
  zoom &= 0xFF;
  const DrawSurfaceRecord surface = DrawSurface;
  if (!surface.pixels || !srcPixels || !basePixels || alpha == 0 || zoom == 0) return false;
  if (clipX1 < 0 || clipY1 < 0 || clipX2 >= baseWidth || clipY2 >= baseHeight) return false;
  ZoomPlacement at{};
  if (!PlaceZoom(srcX2, destX, destY, srcWidth, srcHeight, srcX1, srcY1, srcY2, clipX1, clipY1,
                 clipX2, clipY2, surface, at)) {
    return false;
  }
  // Only a mosaic that covers the whole clip leaves no base pixel showing on its own.
  if (at.dx1 + at.ox1 != clipX1 || at.dy1 + at.oy1 != clipY1 || at.dx1 + at.ox2 != clipX2 ||
      at.dy1 + at.oy2 != clipY2) {
    return false;
  }
  DrawMosaic(at, surface, srcPixels, srcWidth, zoom, alpha, basePixels, baseWidth);
  return true;
}

}  // namespace sf
