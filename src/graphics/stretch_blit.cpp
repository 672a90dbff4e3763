#include "graphics/stretch_blit.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/clip_geometry.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/blend_pair.h"
#include "kernels/stretch_loops.h"
#include "kernels/stretch_pipeline.h"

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

bool PlaceStretchArea(int32_t dstX1, int32_t dstY1, int32_t dstX2, int32_t dstY2, int32_t srcX1,
                      int32_t srcY1, int32_t srcX2, int32_t srcY2, int32_t areaX, int32_t areaY,
                      int32_t areaWidth, int32_t areaHeight, int32_t dstWidth, int32_t dstHeight,
                      int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2,
                      StretchArea& area) {
  // A rectangle given right to left or bottom to top is the same rectangle, not a mirror.
  if (srcX1 > srcX2) std::swap(srcX1, srcX2);
  if (srcY1 > srcY2) std::swap(srcY1, srcY2);
  if (dstX1 > dstX2) std::swap(dstX1, dstX2);
  if (dstY1 > dstY2) std::swap(dstY1, dstY2);
  const int64_t srcW = static_cast<int64_t>(srcX2) - srcX1 + 1;
  const int64_t srcH = static_cast<int64_t>(srcY2) - srcY1 + 1;
  const int64_t dstW = static_cast<int64_t>(dstX2) - dstX1 + 1;
  const int64_t dstH = static_cast<int64_t>(dstY2) - dstY1 + 1;
  // The loops' error terms add a source and a destination length in 32 bits.
  if (std::max({srcW, srcH, dstW, dstH}) > kCoordLimit) return false;

  NormalizeClipRect(clipX1, clipY1, clipX2, clipY2, dstWidth, dstHeight);
  area.srcW = static_cast<int32_t>(srcW);
  area.srcH = static_cast<int32_t>(srcH);
  area.dstW = static_cast<int32_t>(dstW);
  area.dstH = static_cast<int32_t>(dstH);
  return SetupScaleAxis(area.srcW, area.dstW, srcX1, srcX2, dstX1, dstX2, areaX,
                        Saturate(int64_t{areaX} + areaWidth - 1), clipX1, clipX2, area.colErr,
                        area.srcCol, area.dstCol, area.cols) != 0 &&
         SetupScaleAxis(area.srcH, area.dstH, srcY1, srcY2, dstY1, dstY2, areaY,
                        Saturate(int64_t{areaY} + areaHeight - 1), clipY1, clipY2, area.rowErr,
                        area.srcRow, area.dstRow, area.rows) != 0;
}

void SetBlitStateStretch(const StretchArea& area) {
  BlitStateRecord& st = BlitState;
  st.stretchSrcW = area.srcW;
  st.stretchSrcH = area.srcH;
  st.stretchDstW = area.dstW;
  st.stretchDstH = area.dstH;
  st.stretchColErr = area.colErr;
  st.stretchCols = area.cols;
  st.stretchRowErr = area.rowErr;
  st.stretchRows = area.rows;
}

void StretchBlit(StretchBlitRecord r) {
  const int32_t alpha = r.alpha & 0xFF;
  if (!r.dstPixels || !r.srcPixels || alpha == 0 || r.dstWidth == 0 || r.srcWidth == 0 ||
      r.areaWidth == 0 || r.dstHeight == 0 || r.srcHeight == 0 || r.areaHeight == 0) {
    return;
  }
  StretchArea area;
  if (!PlaceStretchArea(r.dstX1, r.dstY1, r.dstX2, r.dstY2, r.srcX1, r.srcY1, r.srcX2, r.srcY2,
                        r.areaX, r.areaY, r.areaWidth, r.areaHeight, r.dstWidth, r.dstHeight,
                        r.clipX1, r.clipY1, r.clipX2, r.clipY2, area)) {
    return;
  }

  BlitStateRecord& st = BlitState;
  st.stretchSrcPtr = r.srcPixels + static_cast<int64_t>(area.srcRow) * r.areaWidth + area.srcCol;
  st.stretchDstPtr = r.dstPixels + static_cast<int64_t>(area.dstRow) * r.dstWidth + area.dstCol;
  st.stretchSrcPitch = r.areaWidth * 4;
  st.stretchDstPitch = r.dstWidth * 4;
  SetBlitStateStretch(area);

  const FinalTones tones = SetBlitStateEffects(0, r.reverse, 0, 0, 0, 0, r.alpha, r.toneR, r.toneG,
                                               r.toneB, r.brightness, r.blendMode);
  RunStretchGroup(static_cast<uint32_t>(r.blendMode), r.useSrcAlpha != 0, alpha != 255,
                  tones.r != 0 || tones.g != 0 || tones.b != 0, (r.reverse & 0xFF) != 0);
}

namespace {

// Walks one axis as the stretch loops do, calling draw(source offset, destination offset).
template <typename Draw>
void WalkStretchAxis(int32_t sourceLength, int32_t destLength, int count, int error, Draw&& draw) {
  switch (StretchRuleOf(sourceLength, destLength)) {
    case kStretchEqual:
      return StretchWalk<kStretchEqual>(int32_t{0}, int32_t{0}, 1, 1, count, error, sourceLength,
                                        destLength, draw);
    case kStretchEnlarge:
      return StretchWalk<kStretchEnlarge>(int32_t{0}, int32_t{0}, 1, 1, count, error, sourceLength,
                                          destLength, draw);
    default:
      return StretchWalk<kStretchReduce>(int32_t{0}, int32_t{0}, 1, 1, count, error, sourceLength,
                                         destLength, draw);
  }
}

// A stretch of a source with the normal blend and no other effect.
bool PlainStretch(const StretchBlitRecord& r) {
  return r.srcPixels && r.blendMode == kBlendNormal && r.useSrcAlpha == 0 &&
         (r.reverse & 0xFF) == 0 && r.toneR == 0 && r.toneG == 0 && r.toneB == 0 &&
         r.brightness == 0 && r.srcWidth != 0 && r.areaWidth != 0 && r.srcHeight != 0 &&
         r.areaHeight != 0;
}

// The one pass takes a plain stretch at a constant alpha below 255.
bool OnePassTakes(const StretchBlitRecord& r) {
  const int32_t alpha = r.alpha & 0xFF;
  return PlainStretch(r) && r.dstPixels && alpha != 0 && alpha != 255 && r.dstWidth != 0 &&
         r.dstHeight != 0;
}

// Room for n values from a cache line's edge within storage, which grows to hold them and is kept:
// the gathers read columns and write pixels a line at a time, and a vector across two lines costs
// both.
template <typename T>
T* LineAligned(std::vector<T>& storage, size_t n) {
  constexpr size_t kLine = 64;
  if (storage.size() < n + kLine / sizeof(T)) storage.resize(n + kLine / sizeof(T));
  const auto at = reinterpret_cast<uintptr_t>(storage.data());
  return storage.data() + ((kLine - at % kLine) % kLine) / sizeof(T);
}

// A stretch's drawn pixels within its clip: the source column (from the area's first drawn
// position) of each drawn column and the source row of each drawn row, in order from
// area.dstCol and area.dstRow. The tables grow to the longest axis drawn and are kept: no frame
// allocates once they have.
struct StretchMap {
  StretchArea area{};
  std::vector<int32_t> columnStore, rows;
  int32_t* columns = nullptr;       // within columnStore
  int32_t cols = 0, rowCount = 0;   // 0 when nothing is drawn
  const uint32_t* first = nullptr;  // the source pixel of the first drawn position
  int64_t pitch = 0;

  const uint32_t* SourceRow(int32_t i) const {
    return first + rows[static_cast<size_t>(i)] * pitch;
  }
};

void MapStretch(const StretchBlitRecord& r, StretchMap& map) {
  map.cols = map.rowCount = 0;
  StretchArea& a = map.area;
  if (!PlaceStretchArea(r.dstX1, r.dstY1, r.dstX2, r.dstY2, r.srcX1, r.srcY1, r.srcX2, r.srcY2,
                        r.areaX, r.areaY, r.areaWidth, r.areaHeight, r.dstWidth, r.dstHeight,
                        r.clipX1, r.clipY1, r.clipX2, r.clipY2, a)) {
    return;
  }
  // Each step of a walk draws at most once, and the drawn positions follow one another.
  const auto walk = [](int32_t srcLength, int32_t dstLength, int32_t steps, int32_t error,
                       int32_t* table, int32_t& drawn) {
    int32_t n = 0;
    WalkStretchAxis(srcLength, dstLength, steps, error,
                    [&](int32_t s, int32_t) { table[n++] = s; });
    drawn = n;
  };
  map.columns = LineAligned(map.columnStore, static_cast<size_t>(a.cols));
  if (map.rows.size() < static_cast<size_t>(a.rows)) map.rows.resize(static_cast<size_t>(a.rows));
  walk(a.srcW, a.dstW, a.cols, a.colErr, map.columns, map.cols);
  walk(a.srcH, a.dstH, a.rows, a.rowErr, map.rows.data(), map.rowCount);
  map.first = r.srcPixels + static_cast<int64_t>(a.srcRow) * r.areaWidth + a.srcCol;
  map.pitch = r.areaWidth;
}

// The clip's rows x1..x2, y1..y2 each written once: the base's row (baseRow(y), the clip's width
// from x1) with the top stretch's drawn pixels blended over it at alpha.
template <typename BaseRow>
void BlendStretchOverRows(const StretchBlitRecord& r, const StretchMap& top, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2, BaseRow&& baseRow) {
  static std::vector<uint32_t> runStore;
  uint32_t* run = LineAligned(runStore, static_cast<size_t>(top.cols));
  const size_t width = static_cast<size_t>(x2 - x1 + 1);
  const size_t left = static_cast<size_t>(top.area.dstCol - x1);
  const size_t right = left + static_cast<size_t>(top.cols);
  // Columns as many as their source's are the source row itself.
  const bool inPlace = top.cols > 0 && top.columns[top.cols - 1] == top.cols - 1;
  const StretchGatherRowFn gather = StretchGatherRowInUse();
  int32_t gatheredRow = -1;
  for (int32_t y = y1; y <= y2; ++y) {
    const uint32_t* base = baseRow(y);
    uint32_t* dst = r.dstPixels + static_cast<int64_t>(y) * r.dstWidth + x1;
    const int32_t i = y - top.area.dstRow;
    if (top.cols == 0 || i < 0 || i >= top.rowCount) {
      std::memcpy(dst, base, width * 4);
      continue;
    }
    const uint32_t* over = top.SourceRow(i);
    if (!inPlace) {
      if (top.rows[static_cast<size_t>(i)] != gatheredRow) {
        gather(over, top.columns, top.cols, run);
        gatheredRow = top.rows[static_cast<size_t>(i)];
      }
      over = run;
    }
    std::memcpy(dst, base, left * 4);
    BlendPairRow(over, base + left, dst + left, top.cols, nullptr, r.alpha & 0xFF);
    std::memcpy(dst + right, base + right, (width - right) * 4);
  }
}

}  // namespace

bool StretchBlitOverBase(const StretchBlitRecord& r, const uint32_t* basePixels, int32_t baseWidth,
                         int32_t baseHeight, int32_t baseX, int32_t baseY) {
  if (!OnePassTakes(r) || !basePixels) return false;
  int32_t x1 = r.clipX1, y1 = r.clipY1, x2 = r.clipX2, y2 = r.clipY2;
  NormalizeClipRect(x1, y1, x2, y2, r.dstWidth, r.dstHeight);
  if (x1 > x2 || y1 > y2 || x1 < baseX || y1 < baseY || int64_t{x2} >= int64_t{baseX} + baseWidth ||
      int64_t{y2} >= int64_t{baseY} + baseHeight) {
    return false;
  }
  static StretchMap top;
  MapStretch(r, top);
  BlendStretchOverRows(r, top, x1, y1, x2, y2, [&](int32_t y) {
    return basePixels + (static_cast<int64_t>(y) - baseY) * baseWidth + (x1 - baseX);
  });
  return true;
}

bool StretchBlitOverStretch(const StretchBlitRecord& r, const StretchBlitRecord& base,
                            uint32_t fill) {
  if (!OnePassTakes(r) || !PlainStretch(base) || (base.alpha & 0xFF) != 255 ||
      base.dstPixels != r.dstPixels || base.dstWidth != r.dstWidth ||
      base.dstHeight != r.dstHeight) {
    return false;
  }
  int32_t x1 = r.clipX1, y1 = r.clipY1, x2 = r.clipX2, y2 = r.clipY2;
  NormalizeClipRect(x1, y1, x2, y2, r.dstWidth, r.dstHeight);
  if (x1 > x2 || y1 > y2) return false;
  static StretchMap top, under;
  MapStretch(r, top);
  StretchBlitRecord clipped = base;
  clipped.clipX1 = r.clipX1;
  clipped.clipY1 = r.clipY1;
  clipped.clipX2 = r.clipX2;
  clipped.clipY2 = r.clipY2;
  MapStretch(clipped, under);
  // Two rows of the base: the fill alone, and the fill with the base stretch's row over it, whose
  // fill around the stretch stays from row to row.
  static std::vector<uint32_t> filledStore, madeStore;
  const size_t width = static_cast<size_t>(x2 - x1 + 1);
  uint32_t* filled = LineAligned(filledStore, width);
  uint32_t* made = LineAligned(madeStore, width);
  std::fill_n(filled, width, fill);
  std::fill_n(made, width, fill);
  const StretchGatherRowFn gather = StretchGatherRowInUse();
  uint32_t* stretched = made + (under.area.dstCol - x1);
  int32_t madeRow = -1;
  BlendStretchOverRows(r, top, x1, y1, x2, y2, [&](int32_t y) -> const uint32_t* {
    const int32_t i = y - under.area.dstRow;
    if (under.cols == 0 || i < 0 || i >= under.rowCount) return filled;
    if (under.rows[static_cast<size_t>(i)] != madeRow) {
      gather(under.SourceRow(i), under.columns, under.cols, stretched);
      madeRow = under.rows[static_cast<size_t>(i)];
    }
    return made;
  });
  return true;
}

}  // namespace sf
