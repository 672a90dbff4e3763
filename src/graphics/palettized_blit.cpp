/*
 * Draws 8-bit indexed images into 32-bit ones, either unscaled or stretched. Both entry points
 * reject missing input, let a placement helper clip the request to an area, turn that area into
 * start pointers and pad the palette to 256 entries. The unscaled path then walks rows directly.
 * The stretched path passes its steps through the shared BlitState and picks one of nine loops by
 * how each axis scales. Copying and blending are template arguments, so alpha is decided once per
 * call and not per pixel.
 */
#include "graphics/palettized_blit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "graphics/full_blit.h"
#include "graphics/stretch_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/stretch_pipeline.h"

namespace sf {

namespace {

// The palette as 256 entries, the ones the image lacks being 0, so that any index byte reads
// inside it.
using FullPalette = std::array<uint32_t, 256>;

// A negative count copies nothing and one above 256 is cut, so neither the source nor the padded
// array is overrun on account of the count.
FullPalette PadPalette(const uint32_t* palette, int32_t count) {
  FullPalette padded{};
  std::copy_n(palette, std::clamp(count, 0, 256), padded.begin());
  return padded;
}

// Takes the weight just to share a signature with BlendEntry; the entry's alpha byte is copied
// along with its colours.
inline void CopyEntry(uint32_t entry, uint32_t& pixel, const int32_t*) { pixel = entry; }

inline void BlendEntry(uint32_t entry, uint32_t& pixel, const int32_t* weight) {
  pixel = BlendColourBytes(entry, pixel, weight);
}

using EntryOp = void (*)(uint32_t, uint32_t&, const int32_t*);

// srcStride counts index bytes and dstStride counts pixels, so each is added to its own pointer
// without conversion.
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
  // The outer walk steps whole rows and the inner one single pixels. The destination pitch is held
  // in bytes and divided by 4 because dst is a pixel pointer.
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
  // The table index is 3 * x rule + y rule, so entry 5 has x rule 1 and y rule 2.
  // StretchBlitPalettized computes the same formula, and the two must change together.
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
  // Offsets are formed in 64 bits so that row times width cannot overflow an int on large images.
  const uint8_t* src = r.srcPixels + static_cast<int64_t>(area.srcY) * r.srcWidth + area.srcX;
  uint32_t* dst = r.dstPixels + static_cast<int64_t>(area.dstY) * r.dstWidth + area.dstX;
  // Just the low byte counts: 256 acts as 0 and -1 as 255.
  const int32_t alpha = r.alpha & 0xFF;
  const FullPalette palette = PadPalette(r.palette, r.paletteCount);
  // Alpha 0 blends by nothing and leaves the picture as it was.
  (alpha == 255 ? PalettizedRows<CopyEntry>
                : PalettizedRows<BlendEntry>)(src, r.srcWidth, dst, r.dstWidth, area.cols,
                                              area.rows, palette, ClrRow(alpha));
}

void StretchBlitPalettized(StretchPalettizedRecord r) {
  const int32_t alpha = r.alpha & 0xFF;
  // Unlike the unscaled draw, alpha 0 leaves at once here, before BlitState is touched.
  if (!r.srcPixels || !r.dstPixels || !r.palette || alpha == 0 || r.dstWidth == 0 ||
      r.dstHeight == 0 || r.srcWidth == 0 || r.srcHeight == 0 || r.areaWidth == 0 ||
      r.areaHeight == 0) {
    return;
  }
  StretchArea area;
  if (!PlaceStretchArea(r.dstX1, r.dstY1, r.dstX2, r.dstY2, r.srcX1, r.srcY1, r.srcX2, r.srcY2,
                        r.areaX, r.areaY, r.areaWidth, r.areaHeight, r.dstWidth, r.dstHeight,
                        r.clipX1, r.clipY1, r.clipX2, r.clipY2, area)) {
    return;
  }
  BlitStateRecord& st = BlitState;
  // Rows are areaWidth apart, not srcWidth, because srcPixels holds the area alone; srcRow and
  // srcCol are likewise used as offsets within that area.
  st.stretchSrcPitch = r.areaWidth;  // index bytes
  st.stretchDstPitch = r.dstWidth * 4;
  // This must come before the variant is chosen and the loop runs, as both read the stretch sizes
  // from BlitState.
  SetBlitStateStretch(area);
  st.alphaByte = alpha;
  st.alphaRow = ClrRow(alpha);
  const uint8_t* src = r.srcPixels + static_cast<int64_t>(area.srcRow) * r.areaWidth + area.srcCol;
  uint32_t* dst = r.dstPixels + static_cast<int64_t>(area.dstRow) * r.dstWidth + area.dstCol;
  const FullPalette palette = PadPalette(r.palette, r.paletteCount);
  // Each axis is classified by itself, so an image may grow in width while it shrinks in height.
  const int variant = 3 * StretchRuleOf(st.stretchSrcW, st.stretchDstW) +
                      StretchRuleOf(st.stretchSrcH, st.stretchDstH);
  (alpha == 255 ? StretchPalettizedCopy : StretchPalettizedBlend)[variant](src, dst, palette,
                                                                           st.alphaRow);
}

}  // namespace sf
