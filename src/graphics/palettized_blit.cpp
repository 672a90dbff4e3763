#include "graphics/palettized_blit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/clip_geometry.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/stretch_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/stretch_pipeline.h"

namespace sf {

namespace {

// The palette as 256 entries, the ones the image lacks being 0, so that any index byte reads
// inside it.
using FullPalette = std::array<uint32_t, 256>;

FullPalette PadPalette(const uint32_t* palette, int32_t count) {
  FullPalette padded{};
  std::copy_n(palette, std::clamp(count, 0, 256), padded.begin());
  return padded;
}

inline void CopyEntry(uint32_t entry, uint32_t& pixel, const int32_t*) { pixel = entry; }

inline void BlendEntry(uint32_t entry, uint32_t& pixel, const int32_t* weight) {
  pixel = BlendColourBytes(entry, pixel, weight);
}

using EntryOp = void (*)(uint32_t, uint32_t&, const int32_t*);

template <EntryOp kOp>
void PalettizedRows(const uint8_t* src, int64_t srcStride, uint32_t* dst, int64_t dstStride,
                    int32_t cols, int32_t rows, const FullPalette& palette, const int32_t* weight) {
  for (int32_t y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
    for (int32_t x = 0; x < cols; ++x) kOp(palette[src[x]], dst[x], weight);
  }
}

// One of the nine scaled loops: the y rule picks the rows, the x rule the pixels of each row.
template <EntryOp kOp, StretchRule kX, StretchRule kY>
void StretchPalettizedLoop(const uint8_t* src, uint32_t* dst, const FullPalette& palette,
                           const int32_t* weight) {
  const BlitStateRecord& st = BlitState;
  StretchWalk<kY>(
      src, dst, st.stretchSrcPitch, st.stretchDstPitch / 4, st.stretchRows, st.stretchRowErr,
      st.stretchSrcH, st.stretchDstH, [&](const uint8_t* srcRow, uint32_t* dstRow) {
        StretchWalk<kX>(srcRow, dstRow, 1, 1, st.stretchCols, st.stretchColErr, st.stretchSrcW,
                        st.stretchDstW,
                        [&](const uint8_t* s, uint32_t* d) { kOp(palette[*s], *d, weight); });
      });
}

using StretchPalettizedFn = void (*)(const uint8_t*, uint32_t*, const FullPalette&, const int32_t*);

template <EntryOp kOp, int... kVariant>
constexpr std::array<StretchPalettizedFn, 9> MakeStretchPalettized(
    std::integer_sequence<int, kVariant...>) {
  return {&StretchPalettizedLoop<kOp, static_cast<StretchRule>(kVariant / 3),
                                 static_cast<StretchRule>(kVariant % 3)>...};
}

constexpr std::array<StretchPalettizedFn, 9> StretchPalettizedCopy =
    MakeStretchPalettized<CopyEntry>(std::make_integer_sequence<int, 9>{});
constexpr std::array<StretchPalettizedFn, 9> StretchPalettizedBlend =
    MakeStretchPalettized<BlendEntry>(std::make_integer_sequence<int, 9>{});

}  // namespace

void BlitPalettized(int32_t destX, PalettizedBlitRecord r) {
  if (!r.dstPixels || !r.palette || !r.srcPixels) return;
  BlitArea area;
  if (!PlaceBlitArea(destX, r.destY, r.originX, r.originY, r.srcWidth, r.srcHeight, r.dstWidth,
                     r.dstHeight, r.clipX1, r.clipY1, r.clipX2, r.clipY2, area)) {
    return;
  }
  const uint8_t* src = r.srcPixels + static_cast<int64_t>(area.srcY) * r.srcWidth + area.srcX;
  uint32_t* dst = r.dstPixels + static_cast<int64_t>(area.dstY) * r.dstWidth + area.dstX;
  const int32_t alpha = r.alpha & 0xFF;
  const FullPalette palette = PadPalette(r.palette, r.paletteCount);
  // Alpha 0 blends by nothing and leaves the picture as it was.
  (alpha == 255 ? PalettizedRows<CopyEntry>
                : PalettizedRows<BlendEntry>)(src, r.srcWidth, dst, r.dstWidth, area.cols,
                                              area.rows, palette, ClrRow(alpha));
}

void StretchBlitPalettized(StretchPalettizedRecord r) {
  const int32_t alpha = r.alpha & 0xFF;
  if (!r.srcPixels || !r.dstPixels || !r.palette || alpha == 0 || r.dstWidth == 0 ||
      r.dstHeight == 0 || r.srcWidth == 0 || r.srcHeight == 0 || r.areaWidth == 0 ||
      r.areaHeight == 0) {
    return;
  }
  if (r.srcX1 > r.srcX2) std::swap(r.srcX1, r.srcX2);
  if (r.srcY1 > r.srcY2) std::swap(r.srcY1, r.srcY2);
  if (r.dstX1 > r.dstX2) std::swap(r.dstX1, r.dstX2);
  if (r.dstY1 > r.dstY2) std::swap(r.dstY1, r.dstY2);
  const int64_t srcW = static_cast<int64_t>(r.srcX2) - r.srcX1 + 1;
  const int64_t srcH = static_cast<int64_t>(r.srcY2) - r.srcY1 + 1;
  const int64_t dstW = static_cast<int64_t>(r.dstX2) - r.dstX1 + 1;
  const int64_t dstH = static_cast<int64_t>(r.dstY2) - r.dstY1 + 1;
  // The error terms add a source and a destination length in 32 bits.
  if (std::max({srcW, srcH, dstW, dstH}) > kCoordLimit) return;

  NormalizeClipRect(r.clipX1, r.clipY1, r.clipX2, r.clipY2, r.dstWidth, r.dstHeight);
  const int32_t areaRight =
      static_cast<int32_t>(std::min<int64_t>(int64_t{r.areaX} + r.areaWidth - 1, INT32_MAX));
  const int32_t areaBottom =
      static_cast<int32_t>(std::min<int64_t>(int64_t{r.areaY} + r.areaHeight - 1, INT32_MAX));
  int32_t colErr, srcCol, dstCol, cols, rowErr, srcRow, dstRow, rows;
  if (!SetupScaleAxis(static_cast<int32_t>(srcW), static_cast<int32_t>(dstW), r.srcX1, r.srcX2,
                      r.dstX1, r.dstX2, r.areaX, areaRight, r.clipX1, r.clipX2, colErr, srcCol,
                      dstCol, cols) ||
      !SetupScaleAxis(static_cast<int32_t>(srcH), static_cast<int32_t>(dstH), r.srcY1, r.srcY2,
                      r.dstY1, r.dstY2, r.areaY, areaBottom, r.clipY1, r.clipY2, rowErr, srcRow,
                      dstRow, rows)) {
    return;
  }
  BlitStateRecord& st = BlitState;
  st.stretchSrcPitch = r.areaWidth;  // index bytes
  st.stretchDstPitch = r.dstWidth * 4;
  st.stretchSrcW = static_cast<int32_t>(srcW);
  st.stretchSrcH = static_cast<int32_t>(srcH);
  st.stretchDstW = static_cast<int32_t>(dstW);
  st.stretchDstH = static_cast<int32_t>(dstH);
  st.stretchColErr = colErr;
  st.stretchCols = cols;
  st.stretchRowErr = rowErr;
  st.stretchRows = rows;
  st.alphaByte = alpha;
  st.alphaRow = ClrRow(alpha);
  const uint8_t* src = r.srcPixels + static_cast<int64_t>(srcRow) * r.areaWidth + srcCol;
  uint32_t* dst = r.dstPixels + static_cast<int64_t>(dstRow) * r.dstWidth + dstCol;
  const FullPalette palette = PadPalette(r.palette, r.paletteCount);
  const int variant = 3 * StretchRuleOf(st.stretchSrcW, st.stretchDstW) +
                      StretchRuleOf(st.stretchSrcH, st.stretchDstH);
  (alpha == 255 ? StretchPalettizedCopy : StretchPalettizedBlend)[variant](src, dst, palette,
                                                                           st.alphaRow);
}

}  // namespace sf
