// The AVX2 form of the skewed column rows: each row is eight loads side by side, one from each
// column's own picture row, blended into one store. Only this file is built for AVX2, and it runs
// only where the processor reports AVX2.
#include "kernels/column_picks.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

template <int kLane>
__m256i TakeLane(__m256i pixels, const uint32_t* const* from, int64_t at) {
  const __m256i lane = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from[kLane] + at));
  return _mm256_blend_epi32(pixels, lane, 1 << kLane);
}

void Avx2SkewedRows(const uint32_t* const* from, int64_t stride, int32_t rows, uint32_t* out,
                    int64_t dstStride) {
  for (int32_t r = 0; r < rows; ++r, out += dstStride) {
    const int64_t at = r * stride;
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from[0] + at));
    v = TakeLane<1>(v, from, at);
    v = TakeLane<2>(v, from, at);
    v = TakeLane<3>(v, from, at);
    v = TakeLane<4>(v, from, at);
    v = TakeLane<5>(v, from, at);
    v = TakeLane<6>(v, from, at);
    v = TakeLane<7>(v, from, at);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
  }
}

}  // namespace

ColumnSkewedRowsFn Avx2ColumnSkewedRows() { return &Avx2SkewedRows; }

}  // namespace sf

#else

namespace sf {
ColumnSkewedRowsFn Avx2ColumnSkewedRows() { return nullptr; }
}  // namespace sf

#endif
