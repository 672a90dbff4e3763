// The AVX-512 form of the nearest samples: sixteen positions a step, eight doubles to a register,
// their pixels gathered eight at a time; the last step takes the lanes left. Only this file is
// built for AVX-512, and it runs only where the processor reports it.
#include "kernels/nearest_steps.h"

#if defined(__AVX512F__)
#include <immintrin.h>

namespace sf {

namespace {

unsigned Within(__m512d a, __m512d low, __m512d end) {
  return _mm512_cmp_pd_mask(a, low, _CMP_GE_OQ) & _mm512_cmp_pd_mask(a, end, _CMP_LT_OQ);
}

int32_t Avx512Blocks(const uint32_t* pixels, int32_t width, const NearestBox& box, double u,
                     double du, double v, double dv, int32_t n, uint32_t* out) {
  const __m512d lanes = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7), eight = _mm512_set1_pd(8);
  const __m512d loU = _mm512_set1_pd(box.loU), endU = _mm512_set1_pd(box.endU);
  const __m512d loV = _mm512_set1_pd(box.loV), endV = _mm512_set1_pd(box.endV);
  const __m512d stepU = _mm512_set1_pd(du), stepV = _mm512_set1_pd(dv);
  const __m512d baseU = _mm512_set1_pd(u), baseV = _mm512_set1_pd(v);
  const __m256i rowLength = _mm256_set1_epi32(width);
  const __m256i laneNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Eight pixels a gather, the first count of them; the zeroing conversion, as the plain one
  // leaves lanes undefined.
  const auto gather = [&](__m512d at_u, __m512d at_v, int count, uint32_t* to) {
    const __m256i take = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), laneNumbers);
    const __m256i at =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm512_maskz_cvttpd_epi32(0xFF, at_v), rowLength),
                         _mm512_maskz_cvttpd_epi32(0xFF, at_u));
    const __m256i got = _mm256_mask_i32gather_epi32(
        _mm256_setzero_si256(), reinterpret_cast<const int*>(pixels), at, take, 4);
    // A masked store is slow on some processors: whole groups are stored plainly.
    if (count >= 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), got);
    } else {
      _mm256_maskstore_epi32(reinterpret_cast<int*>(to), take, got);
    }
  };
  for (int32_t j = 0; j < n; j += 16) {
    // Each position from the stretch's start, as the walk finds it: exact products and sums.
    // Lanes past n may be inexact; they are left out.
    const __m512d k0 = _mm512_add_pd(_mm512_set1_pd(j), lanes), k1 = _mm512_add_pd(k0, eight);
    const __m512d u0 = _mm512_add_pd(baseU, _mm512_mul_pd(k0, stepU));
    const __m512d u1 = _mm512_add_pd(baseU, _mm512_mul_pd(k1, stepU));
    const __m512d v0 = _mm512_add_pd(baseV, _mm512_mul_pd(k0, stepV));
    const __m512d v1 = _mm512_add_pd(baseV, _mm512_mul_pd(k1, stepV));
    const unsigned left = n - j < 16 ? (1u << (n - j)) - 1 : 0xFFFFu;
    const unsigned in = (Within(u0, loU, endU) & Within(v0, loV, endV)) |
                        (Within(u1, loU, endU) & Within(v1, loV, endV)) << 8;
    // The run goes on to the first lane outside.
    const int taken = __builtin_ctz(~(in & left));
    gather(u0, v0, taken, out + j);
    if (taken > 8) gather(u1, v1, taken - 8, out + j + 8);
    if (taken < 16) return j + taken;
  }
  return n;
}

}  // namespace

NearestBlocksFn Avx512NearestBlocks() { return &Avx512Blocks; }

}  // namespace sf

#else

namespace sf {
NearestBlocksFn Avx512NearestBlocks() { return nullptr; }
}  // namespace sf

#endif
