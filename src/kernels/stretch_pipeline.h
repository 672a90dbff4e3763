// The stretch loops: one per blend mode, effect set and pair of axis rules, all instantiated from
// the templates below. A loop steps through rows and pixels by error terms only and draws each
// pixel with the full-feature blend's pixel rule for the same effects.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "kernels/blend_pipeline.h"
#include "kernels/blend_vector.h"
#include "kernels/stretch_gather.h"
#include "kernels/stretch_loops.h"

namespace sf {

// How an axis maps: source as long as the destination, shorter (each source pixel repeated) or
// longer (each destination pixel takes the first source pixel of its run).
enum StretchRule : int { kStretchEqual, kStretchEnlarge, kStretchReduce };

inline StretchRule StretchRuleOf(int32_t sourceLength, int32_t destLength) {
  if (sourceLength == destLength) return kStretchEqual;
  return sourceLength < destLength ? kStretchEnlarge : kStretchReduce;
}

template <int kMode, int kIndex>
inline void StretchPixel(const BlitStateRecord& st, const int32_t* const* clr, const uint8_t* s,
                         uint8_t* d) {
  if constexpr (kMode == kBlendNormal && kIndex == 0) {
    std::memcpy(d, s, 4);  // the plain group moves whole pixels, alpha byte included
  } else {
    BlendPixel<kMode, false, kIndex>(st, clr, s, d, 0);
  }
}

// Walks `count` steps of one axis by `rule`; draw(src, dst) is called on every drawn position
// and the two positions advance by srcStep and dstStep. Equal and enlarging count destination
// positions, reducing counts source positions. Positions move only between drawn ones.
template <StretchRule kRule, typename S, typename D, typename Draw>
inline void StretchWalk(S src, D dst, int64_t srcStep, int64_t dstStep, int count, int error,
                        int32_t sourceLength, int32_t destLength, Draw&& draw) {
  if constexpr (kRule == kStretchEqual) {
    for (;;) {
      draw(src, dst);
      if (--count == 0) return;
      src += srcStep;
      dst += dstStep;
    }
  } else if constexpr (kRule == kStretchEnlarge) {
    for (;;) {
      draw(src, dst);
      if (--count == 0) return;
      dst += dstStep;
      error += sourceLength;
      if (error >= destLength) {
        error -= destLength;
        src += srcStep;
      }
    }
  } else {
    draw(src, dst);
    while (--count > 0) {
      src += srcStep;
      error += destLength;
      if (error >= sourceLength) {
        error -= sourceLength;
        dst += dstStep;
        draw(src, dst);
      }
    }
  }
}

// Mode 0 with source alpha alone or constant alpha alone on vectors. The destination pixels that
// a row draws are always consecutive, and their source columns are the same on every row: the
// columns are walked once per blit, each source row is gathered into a run once (a row repeated
// by enlarging is not gathered again), and the normal-mode vector row blends the run.
template <int kIndex>
constexpr bool kHasStretchVectorLoop = kIndex == kIndexSrcAlpha || kIndex == kIndexConstAlpha;

// Scratch of the vector loops, for rows of up to kStretchGatherMax drawn pixels; longer rows take
// the scalar loops.
constexpr int kStretchGatherMax = 4096;
// On a cache line's edge: a vector of columns read across two lines costs both, and where the
// record lands otherwise moves with every global linked before it.
struct alignas(64) StretchGatherRecord {
  int32_t columns[kStretchGatherMax];  // source column of each drawn pixel of a row
  uint32_t run[kStretchGatherMax];     // the source pixels of the current row
};
extern StretchGatherRecord StretchGather;

template <int kMode, int kIndex, bool kVector, StretchRule kX, StretchRule kY>
void StretchLoop() {
  const BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  const auto walkRows = [&](auto&& drawRow) {
    StretchWalk<kY>(reinterpret_cast<const uint8_t*>(st.stretchSrcPtr),
                    reinterpret_cast<uint8_t*>(st.stretchDstPtr), st.stretchSrcPitch,
                    st.stretchDstPitch, st.stretchRows, st.stretchRowErr, st.stretchSrcH,
                    st.stretchDstH, drawRow);
  };
  const auto walkPixels = [&](const uint8_t* srcRow, uint8_t* dstRow, auto&& draw) {
    StretchWalk<kX>(srcRow, dstRow, 4, 4, st.stretchCols, st.stretchColErr, st.stretchSrcW,
                    st.stretchDstW, draw);
  };
  if constexpr (!kVector && kMode == kBlendNormal && kIndex == 0) {
    // The plain group copies whole pixels: the columns are walked once, and each row copies its
    // pixels from them in the order the pixel walk would.
    if (st.stretchCols <= kStretchGatherMax) {
      StretchGatherRecord& g = StretchGather;
      int n = 0;
      StretchWalk<kX>(int32_t{0}, int32_t{0}, 1, 1, st.stretchCols, st.stretchColErr,
                      st.stretchSrcW, st.stretchDstW,
                      [&](int32_t column, int32_t) { g.columns[n++] = column; });
      // A row that overlaps its own source (a picture stretched within itself) is copied pixel
      // by pixel, in the walk's order; the others a block at a time.
      const StretchGatherRowFn gather = StretchGatherRowInUse();
      walkRows([&](const uint8_t* srcRow, uint8_t* dstRow) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(srcRow);
        uint32_t* out = reinterpret_cast<uint32_t*>(dstRow);
        const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
        if (n > 0 &&
            (at(out + n) <= at(row + g.columns[0]) || at(row + g.columns[n - 1] + 1) <= at(out))) {
          // Columns as long as the row are the row itself.
          if constexpr (kX == kStretchEqual) {
            std::memcpy(out, row, static_cast<size_t>(n) * 4);
          } else {
            gather(row, g.columns, n, out);
          }
        } else {
          ScalarStretchGatherRow(row, g.columns, n, out);
        }
      });
      return;
    }
  }
  if constexpr (!kVector) {
    walkRows([&](const uint8_t* srcRow, uint8_t* dstRow) {
      walkPixels(srcRow, dstRow,
                 [&](const uint8_t* s, uint8_t* d) { StretchPixel<kMode, kIndex>(st, clr, s, d); });
    });
  } else {
    static_assert(kMode == kBlendNormal && kHasStretchVectorLoop<kIndex>);
    const NormalVectorRows rows = NormalRowsInUse();
    const NormalVectorRowFn rowFn = kIndex == kIndexSrcAlpha ? rows.srcAlpha : rows.constAlpha;
    StretchGatherRecord& g = StretchGather;
    int n = 0;
    StretchWalk<kX>(int32_t{0}, int32_t{0}, 1, 1, st.stretchCols, st.stretchColErr, st.stretchSrcW,
                    st.stretchDstW, [&](int32_t column, int32_t) { g.columns[n++] = column; });
    const uint8_t* runBytes = reinterpret_cast<const uint8_t*>(g.run);
    const uint8_t* gatheredRow = nullptr;
    const StretchGatherRowFn gather = StretchGatherRowInUse();
    walkRows([&](const uint8_t* srcRow, uint8_t* dstRow) {
      // Columns as long as the row are the row itself, read in place where it does not overlap
      // the destination row.
      const uintptr_t from = reinterpret_cast<uintptr_t>(srcRow);
      const uintptr_t to = reinterpret_cast<uintptr_t>(dstRow), bytes = 4 * static_cast<size_t>(n);
      const bool inPlace = kX == kStretchEqual && (to + bytes <= from || from + bytes <= to);
      if (!inPlace && srcRow != gatheredRow) {
        gather(reinterpret_cast<const uint32_t*>(srcRow), g.columns, n, g.run);
        gatheredRow = srcRow;
      }
      const uint8_t* run = inPlace ? srcRow : runBytes;
      const int done = rowFn(run, dstRow, n, st.alphaByte);
      BlendRowSpan<kBlendNormal, false, kIndex>(st, clr, run, dstRow, done, n, 0);
    });
  }
}

using StretchLoopFn = void (*)();

// The nine loops of a group by 3 x (x rule) + (y rule).
template <int kMode, int kIndex, bool kVector, int... kVariant>
constexpr std::array<StretchLoopFn, 9> MakeStretchLoops(std::integer_sequence<int, kVariant...>) {
  return {&StretchLoop<kMode, kIndex, kVector, static_cast<StretchRule>(kVariant / 3),
                       static_cast<StretchRule>(kVariant % 3)>...};
}

// The head of a group: runs the loop of the two axis rules, in vector form where the group has
// one and the processor runs it.
template <int kMode, int kIndex>
void StretchGroupHead() {
  static constexpr std::array<StretchLoopFn, 9> kLoops =
      MakeStretchLoops<kMode, kIndex, false>(std::make_integer_sequence<int, 9>{});
  const BlitStateRecord& st = BlitState;
  const int variant = 3 * StretchRuleOf(st.stretchSrcW, st.stretchDstW) +
                      StretchRuleOf(st.stretchSrcH, st.stretchDstH);
  if constexpr (kMode == kBlendNormal && kHasStretchVectorLoop<kIndex>) {
    static constexpr std::array<StretchLoopFn, 9> kVectorLoops =
        MakeStretchLoops<kMode, kIndex, true>(std::make_integer_sequence<int, 9>{});
    if (NormalRowsInUse().srcAlpha && st.stretchCols <= kStretchGatherMax) {
      kVectorLoops[variant]();
      return;
    }
  }
  kLoops[variant]();
}

// The pipeline index of stretch group `group` (source alpha 1, constant alpha below 255 2, tone
// 4, reverse 8). Mode 4 has no tone stage: its blend always adds the tones.
constexpr int StretchPipelineIndex(int mode, int group) {
  return ((group & 1) ? kIndexSrcAlpha : 0) | ((group & 2) ? kIndexConstAlpha : 0) |
         ((group & 4) && mode != kBlendScreenTone ? kIndexTone : 0) |
         ((group & 8) ? kIndexReverse : 0);
}

using StretchHead = void (*)();

template <int kMode, int... kGroup>
constexpr std::array<StretchHead, 16> MakeStretchHeads(std::integer_sequence<int, kGroup...>) {
  return {&StretchGroupHead<kMode, StretchPipelineIndex(kMode, kGroup)>...};
}

// The 16 heads of a mode by group number; in mode 4 a group and its tone twin share one head.
template <int kMode>
constexpr std::array<StretchHead, 16> MakeStretchHeads() {
  return MakeStretchHeads<kMode>(std::make_integer_sequence<int, 16>{});
}

// The heads of modes 1, 2 and 4, kept in a file of their own.
const std::array<StretchHead, 16>& AdditiveStretchHeads();
const std::array<StretchHead, 16>& SubtractiveStretchHeads();
const std::array<StretchHead, 16>& ScreenToneStretchHeads();

}  // namespace sf
