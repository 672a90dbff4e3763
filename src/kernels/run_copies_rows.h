// The rows of side-by-side runs, written once over a chunk of a few pixels (plain or AVX2).
// Included only by the file of each instruction set; the anonymous namespace keeps each file's
// instance its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernels/run_copies.h"

namespace sf {
namespace {

// Fewer than 8 pixels, exactly: two copies that overlap, of the widest width in n.
inline void CopyShortRun(uint32_t* dst, const uint32_t* src, int32_t n) {
  if (n >= 4) {
    std::memcpy(dst, src, 16);
    std::memcpy(dst + n - 4, src + n - 4, 16);
  } else if (n >= 2) {
    std::memcpy(dst, src, 8);
    std::memcpy(dst + n - 2, src + n - 2, 8);
  } else {
    *dst = *src;
  }
}

// Rows are copied a block at a time, each run down the block before the next: a run's source is
// read at one stride, which the processor foresees, where a row at a time reads as many rows of
// the picture as the runs have shifts. Within a block the runs still go left to right, so a
// run's whole chunk spills only onto runs copied after it.
constexpr int32_t kRowRunBlock = 16;

// A chunk of V (Load, Store, kPixels) down rows rows; kRows, when above 0, is rows unrolled.
template <class V, int32_t kRows>
inline void CopyChunkDown(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride,
                          int32_t rows) {
  if constexpr (kRows > 0) {
#pragma GCC unroll 16
    for (int32_t i = 0; i < kRows; ++i) V::Store(dst + i * dstStride, V::Load(src + i * srcStride));
  } else {
    for (int32_t i = 0; i < rows; ++i) V::Store(dst + i * dstStride, V::Load(src + i * srcStride));
  }
}

// Rows from down on (its source offset) of the runs; those from head on exactly.
template <class V, int32_t kRows>
void CopyRowRunsBlock(uint32_t* dst, int64_t dstStride, int64_t srcStride, int64_t down,
                      const RowRun* runs, int32_t head, int32_t count, int32_t rows) {
  constexpr int32_t kChunk = V::kPixels;
  for (int32_t k = 0; k < head; ++k) {
    const uint32_t* const s = runs[k].src + down;
    uint32_t* const d = dst + runs[k].at;
    const int32_t w = runs[k].width;
    CopyChunkDown<V, kRows>(d, dstStride, s, srcStride, rows);
    // A long run ends with a chunk that overlaps the one before it.
    for (int32_t x = kChunk; x < w; x += kChunk) {
      const int32_t at = std::min(x, w - kChunk);
      CopyChunkDown<V, kRows>(d + at, dstStride, s + at, srcStride, rows);
    }
  }
  for (int32_t k = head; k < count; ++k) {
    for (int32_t i = 0; i < rows; ++i) {
      CopyShortRun(dst + i * dstStride + runs[k].at, runs[k].src + down + i * srcStride,
                   runs[k].width);
    }
  }
}

template <class V>
void CopyRowRunsWith(uint32_t* dst, int64_t dstStride, int64_t srcStride, const RowRun* runs,
                     int32_t count, int32_t rows) {
  static_assert(V::kPixels <= 8, "the runs left at the end are shorter than a chunk");
  if (count <= 0) return;
  const int32_t end = runs[count - 1].at + runs[count - 1].width;
  // The runs that start within a chunk of the end have no room for a whole chunk.
  int32_t head = count;
  while (head > 0 && runs[head - 1].at > end - V::kPixels) --head;
  int32_t r = 0;
  for (; r + kRowRunBlock <= rows; r += kRowRunBlock) {
    CopyRowRunsBlock<V, kRowRunBlock>(dst + r * dstStride, dstStride, srcStride, r * srcStride,
                                      runs, head, count, kRowRunBlock);
  }
  if (r < rows) {
    CopyRowRunsBlock<V, 0>(dst + r * dstStride, dstStride, srcStride, r * srcStride, runs, head,
                           count, rows - r);
  }
}

}  // namespace
}  // namespace sf
