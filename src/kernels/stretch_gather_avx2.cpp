// The AVX2 form of the stretch row gather: eight pixels whose columns span at most sixteen source
// pixels are read by two masked loads and two permutes. Only this file is built for AVX2, and it
// runs only where the processor reports AVX2.
#include "kernels/stretch_gather.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

// The lanes below count, as a load mask (at most eight).
__m256i LanesBelow(int32_t count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

void Avx2Gather(const uint32_t* row, const int32_t* columns, int32_t n, uint32_t* run) {
  const int32_t last = n > 0 ? columns[n - 1] : 0;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const int32_t first = columns[i], span = columns[i + 7] - first + 1;
    if (span > 16) {
      ScalarStretchGatherRow(row, columns + i, 8, run + i);
      continue;
    }
    // Masked loads read nothing past the span, which may end the picture; they are slow, so only
    // the blocks near the row's last column take them, the others whole loads.
    const int* from = reinterpret_cast<const int*>(row + first);
    const bool whole = first + 16 <= last + 1;
    const __m256i low = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from))
                              : _mm256_maskload_epi32(from, LanesBelow(span));
    const __m256i at =
        _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)),
                         _mm256_set1_epi32(first));
    __m256i pixels = _mm256_permutevar8x32_epi32(low, at);
    if (span > 8) {
      const __m256i high = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8))
                                 : _mm256_maskload_epi32(from + 8, LanesBelow(span - 8));
      const __m256i upper = _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7));
      pixels = _mm256_blendv_epi8(pixels, _mm256_permutevar8x32_epi32(high, at), upper);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(run + i), pixels);
  }
  ScalarStretchGatherRow(row, columns + i, n - i, run + i);
}

}  // namespace

StretchGatherRowFn Avx2StretchGatherRow() { return &Avx2Gather; }

}  // namespace sf

#else

namespace sf {
StretchGatherRowFn Avx2StretchGatherRow() { return nullptr; }
}  // namespace sf

#endif
