// The AVX-512 form of the stretch row gather: sixteen pixels whose columns span at most 32 source
// pixels are read by two masked loads and one two-source permute. Only this file is built for
// AVX-512, and it runs only where the processor reports it.
#include "kernels/stretch_gather.h"

#if defined(__AVX512F__)
#include <immintrin.h>

namespace sf {

namespace {

// The lanes below count (at most sixteen), as a load mask.
__mmask16 LanesBelow(int32_t count) {
  return static_cast<__mmask16>(count >= 16 ? 0xFFFF : (1u << count) - 1);
}

void Avx512Gather(const uint32_t* row, const int32_t* columns, int32_t n, uint32_t* run) {
  const int32_t last = n > 0 ? columns[n - 1] : 0;
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const int32_t first = columns[i], span = columns[i + 15] - first + 1;
    if (span > 32) {
      ScalarStretchGatherRow(row, columns + i, 16, run + i);
      continue;
    }
    // Masked loads read nothing past the span, which may end the picture; they are slow, so only
    // the blocks near the row's last column take them, the others two whole loads.
    const uint32_t* from = row + first;
    __m512i low, high;
    if (first + 32 <= last + 1) {
      low = _mm512_loadu_si512(from);
      high = _mm512_loadu_si512(from + 16);
    } else {
      low = _mm512_maskz_loadu_epi32(LanesBelow(span), from);
      high = span > 16 ? _mm512_maskz_loadu_epi32(LanesBelow(span - 16), from + 16) : low;
    }
    const __m512i at = _mm512_sub_epi32(_mm512_loadu_si512(columns + i), _mm512_set1_epi32(first));
    _mm512_storeu_si512(run + i, _mm512_permutex2var_epi32(low, at, high));
  }
  ScalarStretchGatherRow(row, columns + i, n - i, run + i);
}

}  // namespace

StretchGatherRowFn Avx512StretchGatherRow() { return &Avx512Gather; }

}  // namespace sf

#else

namespace sf {
StretchGatherRowFn Avx512StretchGatherRow() { return nullptr; }
}  // namespace sf

#endif
