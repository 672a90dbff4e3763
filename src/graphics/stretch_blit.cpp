#include "graphics/stretch_blit.h"

#include <algorithm>
#include <utility>

#include "base/clip_geometry.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/stretch_loops.h"

namespace sf {

namespace {

// Source offset, from the source rectangle's start, of destination offset k: k itself when the
// lengths are equal, floor(k S / D) when enlarging, ceil(k S / D) (the first source position
// that falls on k) when reducing.
int64_t SourceOffset(int64_t k, int64_t sourceLength, int64_t destLength) {
  if (sourceLength == destLength) return k;
  if (sourceLength < destLength) return k * sourceLength / destLength;
  return (k * sourceLength + destLength - 1) / destLength;
}

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int SetupScaleAxis(int32_t sourceLength, int32_t destLength, int32_t srcLow, int32_t srcHigh,
                   int32_t dstLow, int32_t dstHigh, int32_t areaLow, int32_t areaHigh,
                   int32_t clipLow, int32_t clipHigh, int32_t& startError, int32_t& srcStart,
                   int32_t& dstStart, int32_t& count) {
  if (sourceLength < 1 || destLength < 1) return 0;
  if (areaLow > srcHigh || areaHigh < srcLow || dstLow > clipHigh || dstHigh < clipLow) return 0;
  const int64_t s = sourceLength, d = destLength;
  const int64_t kLow = static_cast<int64_t>(std::max(clipLow, dstLow)) - dstLow;
  const int64_t kHigh = static_cast<int64_t>(std::min(clipHigh, dstHigh)) - dstLow;
  const int64_t areaFirst = static_cast<int64_t>(areaLow) - srcLow;
  const int64_t areaLast = static_cast<int64_t>(areaHigh) - srcLow;
  // The source offset grows with k, so the visible positions are one run: find its ends.
  const auto firstAbove = [&](auto&& above) {
    int64_t lo = kLow, hi = kHigh + 1;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (above(SourceOffset(mid, s, d))) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  const int64_t first = firstAbove([&](int64_t q) { return q >= areaFirst; });
  const int64_t last = firstAbove([&](int64_t q) { return q > areaLast; }) - 1;
  if (first > last) return 0;

  const int64_t q0 = SourceOffset(first, s, d);
  startError = static_cast<int32_t>(s == d ? 0 : s < d ? first * s % d : q0 * d % s);
  srcStart = static_cast<int32_t>(srcLow + q0 - areaLow);
  dstStart = static_cast<int32_t>(dstLow + first);
  count = static_cast<int32_t>(s > d ? SourceOffset(last, s, d) - q0 + 1 : last - first + 1);
  return 1;
}

void StretchBlit(StretchBlitRecord r) {
  const int32_t alpha = r.alpha & 0xFF;
  if (!r.dstPixels || !r.srcPixels || alpha == 0 || r.dstWidth == 0 || r.srcWidth == 0 ||
      r.areaWidth == 0 || r.dstHeight == 0 || r.srcHeight == 0 || r.areaHeight == 0) {
    return;
  }
  // A rectangle given right to left or bottom to top is the same rectangle, not a mirror.
  if (r.srcX1 > r.srcX2) std::swap(r.srcX1, r.srcX2);
  if (r.srcY1 > r.srcY2) std::swap(r.srcY1, r.srcY2);
  if (r.dstX1 > r.dstX2) std::swap(r.dstX1, r.dstX2);
  if (r.dstY1 > r.dstY2) std::swap(r.dstY1, r.dstY2);
  const int64_t srcW = static_cast<int64_t>(r.srcX2) - r.srcX1 + 1;
  const int64_t srcH = static_cast<int64_t>(r.srcY2) - r.srcY1 + 1;
  const int64_t dstW = static_cast<int64_t>(r.dstX2) - r.dstX1 + 1;
  const int64_t dstH = static_cast<int64_t>(r.dstY2) - r.dstY1 + 1;
  // The loops' error terms add a source and a destination length in 32 bits.
  if (std::max({srcW, srcH, dstW, dstH}) > kCoordLimit) return;

  NormalizeClipRect(r.clipX1, r.clipY1, r.clipX2, r.clipY2, r.dstWidth, r.dstHeight);
  int32_t colErr, srcCol, dstCol, cols, rowErr, srcRow, dstRow, rows;
  if (!SetupScaleAxis(static_cast<int32_t>(srcW), static_cast<int32_t>(dstW), r.srcX1, r.srcX2,
                      r.dstX1, r.dstX2, r.areaX, Saturate(int64_t{r.areaX} + r.areaWidth - 1),
                      r.clipX1, r.clipX2, colErr, srcCol, dstCol, cols)) {
    return;
  }
  if (!SetupScaleAxis(static_cast<int32_t>(srcH), static_cast<int32_t>(dstH), r.srcY1, r.srcY2,
                      r.dstY1, r.dstY2, r.areaY, Saturate(int64_t{r.areaY} + r.areaHeight - 1),
                      r.clipY1, r.clipY2, rowErr, srcRow, dstRow, rows)) {
    return;
  }

  BlitStateRecord& st = BlitState;
  st.stretchSrcPtr = r.srcPixels + static_cast<int64_t>(srcRow) * r.areaWidth + srcCol;
  st.stretchDstPtr = r.dstPixels + static_cast<int64_t>(dstRow) * r.dstWidth + dstCol;
  st.stretchSrcPitch = r.areaWidth * 4;
  st.stretchDstPitch = r.dstWidth * 4;
  st.stretchSrcW = static_cast<int32_t>(srcW);
  st.stretchSrcH = static_cast<int32_t>(srcH);
  st.stretchDstW = static_cast<int32_t>(dstW);
  st.stretchDstH = static_cast<int32_t>(dstH);
  st.stretchColErr = colErr;
  st.stretchCols = cols;
  st.stretchRowErr = rowErr;
  st.stretchRows = rows;

  const FinalTones tones = SetBlitStateEffects(0, r.reverse, 0, 0, 0, 0, r.alpha, r.toneR, r.toneG,
                                               r.toneB, r.brightness, r.blendMode);
  RunStretchGroup(static_cast<uint32_t>(r.blendMode), r.useSrcAlpha != 0, alpha != 255,
                  tones.r != 0 || tones.g != 0 || tones.b != 0, (r.reverse & 0xFF) != 0);
}

}  // namespace sf
