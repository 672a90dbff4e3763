// The per-pixel pipeline of the normal, additive, subtractive and screen-with-tone blends, one
// loop per mode, mask and effect combination, all instantiated from the templates below.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernels/blend_tables.h"
#include "kernels/blit_state.h"

namespace sf {

// Bits of a loop index inside a family of modes 0 to 2.
enum BlendIndexBit : int {
  kIndexSrcAlpha = 1,
  kIndexConstAlpha = 2,  // constant alpha below 255
  kIndexTint = 4,
  kIndexTone = 8,
  kIndexGrey = 16,
  kIndexReverse = 32,
};

// The tile-mask weight of a pattern byte: inverted, shifted, offset, clamped to 0..255.
inline int MaskWeight(const BlitStateRecord& st, int m) {
  if (st.maskInvert) m = 255 - m;
  return std::clamp((m << st.maskShift) + st.maskOffset, 0, 255);
}

// Screens destination byte d with x = source byte + tone, x in -255..510: toward 255 for x >= 0
// (255 and above give 255), scaled down toward 0 for x < 0.
inline int ScreenWithTone(int d, int x) {
  const int target = x >= 0 ? 255 : 0;
  return target + RgbFilterCentre[x][d - target];
}

// The blend of one channel c into d at the weight of weightRow; tone is read by mode 4 only.
template <int kMode>
inline uint8_t BlendChannel(int d, int c, int tone, const int32_t* weightRow) {
  if constexpr (kMode == 0) {
    return static_cast<uint8_t>(d + weightRow[c - d]);
  } else if constexpr (kMode == 1) {
    return static_cast<uint8_t>(std::min(255, d + weightRow[c]));
  } else if constexpr (kMode == 2) {
    return static_cast<uint8_t>(std::max(0, d - weightRow[c]));
  } else {
    static_assert(kMode == 4);
    return static_cast<uint8_t>(d + weightRow[ScreenWithTone(d, c + tone) - d]);
  }
}

// The source stages in their fixed order (grey, reverse, tint, tone) on the channels b, g, r,
// which hold the bytes of pixel s on entry. The grey level is taken from s as read.
template <int kIndex>
inline void ApplySourceStages(const BlitStateRecord& st, const uint8_t* s, int& b, int& g, int& r) {
  if constexpr (kIndex & kIndexGrey) {
    const int y = GreyLevel(s);
    b = MixToward(b, y, st.greyRow);
    g = MixToward(g, y, st.greyRow);
    r = MixToward(r, y, st.greyRow);
  }
  if constexpr (kIndex & kIndexReverse) {
    b = MixToward(b, 255 - b, st.reverseRow);
    g = MixToward(g, 255 - g, st.reverseRow);
    r = MixToward(r, 255 - r, st.reverseRow);
  }
  if constexpr (kIndex & kIndexTint) {
    b = MixToward(b, st.colourB, st.colourRow);
    g = MixToward(g, st.colourG, st.colourRow);
    r = MixToward(r, st.colourR, st.colourRow);
  }
  if constexpr (kIndex & kIndexTone) {
    b = MixToward(b, st.toneTargetB, st.toneRowB);
    g = MixToward(g, st.toneTargetG, st.toneRowG);
    r = MixToward(r, st.toneTargetR, st.toneRowR);
  }
}

// One pixel: weight, the source stages, then the blend. maskWeight is only read by the mask
// loops. Mode 4 has no tone stage: its blend adds the tones to the source.
template <int kMode, bool kMask, int kIndex>
inline void BlendPixel(const BlitStateRecord& st, const int32_t* const* clr, const uint8_t* s,
                       uint8_t* d, int maskWeight) {
  constexpr bool kSrcAlpha = kIndex & kIndexSrcAlpha;
  constexpr bool kConstAlpha = kIndex & kIndexConstAlpha;
  // The only loops that store the source pixel whole, its alpha byte included, at full weight.
  constexpr bool kCopiesOpaque = kMode == 0 && (kMask ? kIndex == 0 : kIndex == kIndexSrcAlpha);

  int a = st.alphaByte;
  if constexpr (kSrcAlpha) {
    a = s[3];
    if (a == 0) return;
    if constexpr (kConstAlpha) {
      a = clr[a][st.alphaByte];
      if (a == 0) return;
    }
  }
  if constexpr (kMask) {
    if (maskWeight == 0) return;
    a = clr[maskWeight][a];
    if (a == 0) return;
  }
  if constexpr (kCopiesOpaque) {
    if (a == 255) {
      std::memcpy(d, s, 4);
      return;
    }
  }

  int b = s[0], g = s[1], r = s[2];
  ApplySourceStages<kMode == 4 ? kIndex & ~kIndexTone : kIndex>(st, s, b, g, r);
  const int32_t* weightRow = (kSrcAlpha || kMask) ? clr[a] : st.alphaRow;
  d[0] = BlendChannel<kMode>(d[0], b, st.toneB, weightRow);
  d[1] = BlendChannel<kMode>(d[1], g, st.toneG, weightRow);
  d[2] = BlendChannel<kMode>(d[2], r, st.toneR, weightRow);
}

// Pixels [first, last) of one row, with the mask column of pixel `first`.
template <int kMode, bool kMask, int kIndex>
inline void BlendRowSpan(const BlitStateRecord& st, const int32_t* const* clr, const uint8_t* src,
                         uint8_t* dst, int first, int last, int maskCol) {
  for (int i = first; i < last; ++i) {
    int weight = 0;
    if constexpr (kMask) {
      weight = MaskWeight(st, st.maskRowPtr[maskCol]);
      if (++maskCol == st.maskWidth) maskCol = 0;
    }
    BlendPixel<kMode, kMask, kIndex>(st, clr, src + i * 4, dst + i * 4, weight);
  }
}

// Walks the rows of the area, advancing the pattern row when there is a mask.
template <typename RowFn>
inline void ForEachBlitRow(BlitStateRecord& st, RowFn&& row) {
  const uint8_t* src = reinterpret_cast<const uint8_t*>(st.srcPtr);
  uint8_t* dst = reinterpret_cast<uint8_t*>(st.dstPtr);
  const int64_t srcStride = static_cast<int64_t>(st.cols) * 4 + st.srcSkip;
  const int64_t dstStride = static_cast<int64_t>(st.cols) * 4 + st.dstSkip;
  for (int y = 0; y < st.rows; ++y, src += srcStride, dst += dstStride) row(src, dst);
}

inline void AdvanceMaskRow(BlitStateRecord& st) {
  st.maskRowPtr += st.maskWidth;
  if (st.maskRowPtr == st.maskEnd) st.maskRowPtr = st.maskPixels;
}

// The largest run of rows an opaque copy moves in one call. The library moves a run of this size
// faster than its rows one by one, and still through the cache, where the layers drawn next read
// the rows again; far larger copies bypass the cache.
constexpr size_t kCopyRunBytes = 512 * 1024;

// The opaque copy without effects: whole rows, in runs where the rows lie end to end in both
// buffers and the two areas are apart.
inline void CopyBlitRows(BlitStateRecord& st) {
  const size_t rowBytes = static_cast<size_t>(st.cols) * 4;
  const size_t rows = static_cast<size_t>(std::max(st.rows, 0));
  const uintptr_t src = reinterpret_cast<uintptr_t>(st.srcPtr);
  const uintptr_t dst = reinterpret_cast<uintptr_t>(st.dstPtr);
  const size_t bytes = rowBytes * rows;
  const bool apart = src + bytes <= dst || dst + bytes <= src;
  if (st.srcSkip != 0 || st.dstSkip != 0 || !apart || rowBytes == 0) {
    ForEachBlitRow(st, [&](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, rowBytes); });
    return;
  }
  const size_t runRows = std::max<size_t>(1, kCopyRunBytes / rowBytes);
  for (size_t y = 0; y < rows; y += runRows) {
    std::memcpy(reinterpret_cast<uint8_t*>(st.dstPtr) + y * rowBytes,
                reinterpret_cast<const uint8_t*>(st.srcPtr) + y * rowBytes,
                std::min(runRows, rows - y) * rowBytes);
  }
}

template <int kMode, bool kMask, int kIndex>
void BlendLoop() {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  if constexpr (kMode == 0 && !kMask && kIndex == 0) {
    CopyBlitRows(st);
  } else {
    ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
      BlendRowSpan<kMode, kMask, kIndex>(st, clr, src, dst, 0, st.cols, st.maskStartCol);
      if constexpr (kMask) AdvanceMaskRow(st);
    });
  }
}

}  // namespace sf
