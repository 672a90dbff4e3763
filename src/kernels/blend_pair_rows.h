// The cross-blend row on whole vectors over an operation set (SSE2, AVX2 or AVX-512), included
// only by the file of each instruction set after the normal-mode rows it builds on.
#pragma once

#include <cstdint>

#include "kernels/blend_vector.h"
#include "kernels/blend_vector_rows.h"

namespace sf {
namespace {

// base's pixels moved toward src's at alpha, or at each pattern weight; with kWhole a full
// pattern weight takes the source pixel whole. A row of at least one vector is done whole on
// vectors: its last vector is stored where it ends, over its neighbour, instead of leaving the
// remainder to the scalar rule (a redraw rectangle is seldom a whole number of vectors wide).
// Each pixel's bytes depend only on its own source, base and weight, and dst overlaps neither
// input, so a pixel stored twice is stored the same. Returns the pixels done.
template <typename V, bool kMask, bool kWhole>
int PairBlendRowAt(const uint8_t* src, const uint8_t* base, uint8_t* dst, int cols,
                   const uint8_t* weights, int alpha) {
  using Reg = typename V::Reg;
  if (cols < V::kPixels) return 0;
  const Reg plainWeights = WeightOf<V>(alpha);
  const Reg fullWeight = WeightOf<V>(255);
  const auto step = [&](int i) {
    const Reg s = V::Load(src + i * 4);
    const Reg b = V::Load(base + i * 4);
    if constexpr (!kMask) {
      V::Store(dst + i * 4, BlendBytes<V>(s, b, plainWeights));
    } else {
      const Reg w = V::ByteWeightFactors(weights + i);
      const Reg blended = BlendBytes<V>(s, b, w);
      V::Store(dst + i * 4, kWhole ? V::Select(V::CmpEq32(w, fullWeight), s, blended) : blended);
    }
  };
  int i = 0;
#pragma GCC unroll 2
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    if constexpr (V::kPrefetchBytes > 0) {
      __builtin_prefetch(src + i * 4 + V::kPrefetchBytes);
      __builtin_prefetch(base + i * 4 + V::kPrefetchBytes);
    }
    step(i);
  }
  if (i < cols) step(cols - V::kPixels);
  return cols;
}

// A pattern's full weights take the source whole only at alpha 255; below it no weight needs the
// test.
template <typename V, bool kMask>
int PairBlendRow(const uint8_t* src, const uint8_t* base, uint8_t* dst, int cols,
                 const uint8_t* weights, int alpha) {
  if constexpr (kMask) {
    if (alpha == 255) return PairBlendRowAt<V, true, true>(src, base, dst, cols, weights, alpha);
  }
  return PairBlendRowAt<V, kMask, false>(src, base, dst, cols, weights, alpha);
}

template <typename V>
constexpr PairBlendRows MakePairRows() {
  return {&PairBlendRow<V, false>, &PairBlendRow<V, true>};
}

}  // namespace
}  // namespace sf
