#include "graphics/simple_blit.h"

#include <algorithm>
#include <utility>

#include "graphics/full_blit.h"
#include "kernels/blend_kernel.h"
#include "kernels/blend_tables.h"
#include "kernels/blit_state.h"

namespace sf {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;

// Walks the area of BlitState row by row, handing each source and destination pixel to `pixel`.
template <typename PixelFn>
void ForEachAreaPixel(PixelFn&& pixel) {
  const BlitStateRecord& st = BlitState;
  const uint32_t* src = st.srcPtr;
  uint32_t* dst = st.dstPtr;
  const int64_t srcStride = static_cast<int64_t>(st.cols) + st.srcSkip / 4;
  const int64_t dstStride = static_cast<int64_t>(st.cols) + st.dstSkip / 4;
  for (int32_t y = 0; y < st.rows; ++y, src += srcStride, dst += dstStride) {
    for (int32_t x = 0; x < st.cols; ++x) pixel(src[x], dst[x]);
  }
}

// Places the source and writes the area into BlitState; false when nothing is to be drawn.
bool PlacePlainBlit(int32_t destX, const PlainBlitPlacement& p) {
  if (!p.srcPixels || !p.dstPixels) return false;
  BlitArea area;
  if (!PlaceBlitArea(destX, p.destY, p.originX, p.originY, p.srcWidth, p.srcHeight, p.dstWidth,
                     p.dstHeight, p.clipX1, p.clipY1, p.clipX2, p.clipY2, area)) {
    return false;
  }
  SetBlitStateArea(area, p.srcPixels, p.srcWidth, p.dstPixels, p.dstWidth);
  return true;
}

}  // namespace

void SimpleBlit(int32_t destX, SimpleBlitRecord r) {
  const int32_t alpha = r.alpha & 0xFF;
  if (!r.srcPixels || !r.dstPixels || alpha == 0) return;
  BlitArea area;
  if (!PlaceBlitArea(destX, r.destY, r.originX, r.originY, r.srcWidth, r.srcHeight, r.dstWidth,
                     r.dstHeight, r.clipX1, r.clipY1, r.clipX2, r.clipY2, area)) {
    return;
  }
  SetBlitStateArea(area, r.srcPixels, r.srcWidth, r.dstPixels, r.dstWidth);
  BlitState.alphaByte = alpha;
  BlitState.alphaRow = ClrRow(alpha);
  // The four simple loops are the normal-mode loops without effects; the kernel picks its vector
  // form where the processor has one.
  RunPlainBlendKernel(r.useSrcAlpha, alpha);
}

void ColorKeyBlit(int32_t destX, ColorKeyBlitRecord r) {
  const int32_t alpha = r.alpha & 0xFF;
  if (alpha == 0 || !PlacePlainBlit(destX, r.place)) return;
  const uint32_t key =
      static_cast<uint32_t>((r.keyR & 0xFF) << 16 | (r.keyG & 0xFF) << 8 | (r.keyB & 0xFF));
  if (alpha == 255) {
    ForEachAreaPixel([key](uint32_t s, uint32_t& d) {
      if ((s & kColourBits) != key) d = s & kColourBits;
    });
  } else {
    const int32_t* row = ClrRow(alpha);
    ForEachAreaPixel([key, row](uint32_t s, uint32_t& d) {
      if ((s & kColourBits) != key) d = BlendColourBytes(s, d, row);
    });
  }
}

void AndOrBlit(int32_t destX, AndOrBlitRecord r) {
  if (!PlacePlainBlit(destX, r.place)) return;
  if (r.operation == 0) {
    ForEachAreaPixel([](uint32_t s, uint32_t& d) { d &= s | ~kColourBits; });
  } else {
    ForEachAreaPixel([](uint32_t s, uint32_t& d) { d |= s & kColourBits; });
  }
}

void SwapRectPixels(uint32_t* firstPixels, int32_t firstWidth, int32_t firstHeight, int32_t x,
                    int32_t y, uint32_t* secondPixels, int32_t secondWidth, int32_t secondHeight,
                    int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!firstPixels || !secondPixels) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 >= secondWidth || x2 < 0 || y1 >= secondHeight || y2 < 0) return;
  // Offsets (i, j) of the rectangle whose pixel lies inside both images; its callers cut both
  // rectangles first, so normally this is the whole rectangle.
  const int64_t iFirst =
      std::max<int64_t>({0, -static_cast<int64_t>(x1), -static_cast<int64_t>(x)});
  const int64_t jFirst =
      std::max<int64_t>({0, -static_cast<int64_t>(y1), -static_cast<int64_t>(y)});
  const int64_t iLast =
      std::min<int64_t>({static_cast<int64_t>(x2) - x1, static_cast<int64_t>(secondWidth) - 1 - x1,
                         static_cast<int64_t>(firstWidth) - 1 - x});
  const int64_t jLast =
      std::min<int64_t>({static_cast<int64_t>(y2) - y1, static_cast<int64_t>(secondHeight) - 1 - y1,
                         static_cast<int64_t>(firstHeight) - 1 - y});
  for (int64_t j = jFirst; j <= jLast; ++j) {
    uint32_t* a = firstPixels + (y + j) * firstWidth + x;
    uint32_t* b = secondPixels + (y1 + j) * secondWidth + x1;
    std::swap_ranges(a + iFirst, a + iLast + 1, b + iFirst);
  }
}

}  // namespace sf
