// The AVX2 form of the nearest samples: eight positions a step, four doubles to a register, their
// pixels gathered by one load; the last step takes the lanes left. Only this file is built for
// AVX2, and it runs only where the processor reports AVX2.
#include "kernels/nearest_steps.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

// The lanes of a that lie in [low, end), as four bits.
int Within(__m256d a, __m256d low, __m256d end) {
  return _mm256_movemask_pd(
      _mm256_and_pd(_mm256_cmp_pd(a, low, _CMP_GE_OQ), _mm256_cmp_pd(a, end, _CMP_LT_OQ)));
}

int32_t Avx2Blocks(const uint32_t* pixels, int32_t width, const NearestBox& box, double u,
                   double du, double v, double dv, int32_t n, uint32_t* out) {
  const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3), four = _mm256_set1_pd(4);
  const __m256d loU = _mm256_set1_pd(box.loU), endU = _mm256_set1_pd(box.endU);
  const __m256d loV = _mm256_set1_pd(box.loV), endV = _mm256_set1_pd(box.endV);
  const __m256d stepU = _mm256_set1_pd(du), stepV = _mm256_set1_pd(dv);
  const __m256d baseU = _mm256_set1_pd(u), baseV = _mm256_set1_pd(v);
  const __m256i rowLength = _mm256_set1_epi32(width);
  const __m256i laneNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t j = 0; j < n; j += 8) {
    // Each position from the stretch's start, as the walk finds it: exact products and sums.
    // Lanes past n may be inexact; they are left out.
    const __m256d k0 = _mm256_add_pd(_mm256_set1_pd(j), lanes), k1 = _mm256_add_pd(k0, four);
    const __m256d u0 = _mm256_add_pd(baseU, _mm256_mul_pd(k0, stepU));
    const __m256d u1 = _mm256_add_pd(baseU, _mm256_mul_pd(k1, stepU));
    const __m256d v0 = _mm256_add_pd(baseV, _mm256_mul_pd(k0, stepV));
    const __m256d v1 = _mm256_add_pd(baseV, _mm256_mul_pd(k1, stepV));
    const unsigned left = n - j < 8 ? (1u << (n - j)) - 1 : 0xFFu;
    const unsigned in = (Within(u0, loU, endU) & Within(v0, loV, endV)) |
                        (Within(u1, loU, endU) & Within(v1, loV, endV)) << 4;
    // The run goes on to the first lane outside.
    const int taken = __builtin_ctz(~(in & left));
    const __m256i take = _mm256_cmpgt_epi32(_mm256_set1_epi32(taken), laneNumbers);
    const __m256i iu = _mm256_set_m128i(_mm256_cvttpd_epi32(u1), _mm256_cvttpd_epi32(u0));
    const __m256i iv = _mm256_set_m128i(_mm256_cvttpd_epi32(v1), _mm256_cvttpd_epi32(v0));
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iv, rowLength), iu);
    const __m256i pixelsAt = _mm256_mask_i32gather_epi32(
        _mm256_setzero_si256(), reinterpret_cast<const int*>(pixels), at, take, 4);
    // A masked store is slow on some processors: whole groups are stored plainly.
    if (taken == 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), pixelsAt);
    } else {
      _mm256_maskstore_epi32(reinterpret_cast<int*>(out + j), take, pixelsAt);
    }
    if (taken < 8) return j + taken;
  }
  return n;
}

// Rows four to a register, in four registers.
void Avx2RowPositions(int32_t width, const NearestBox& box, const NearestRow* rows, int32_t count,
                      int32_t steps, int32_t* index, uint32_t* inside) {
  alignas(32) double u[kNearestBatchRows] = {}, v[kNearestBatchRows] = {};
  alignas(32) double du[kNearestBatchRows] = {}, dv[kNearestBatchRows] = {};
  alignas(32) int32_t n[kNearestBatchRows] = {};
  for (int32_t r = 0; r < count; ++r) {
    u[r] = rows[r].u;
    v[r] = rows[r].v;
    du[r] = rows[r].du;
    dv[r] = rows[r].dv;
    n[r] = rows[r].n;
  }
  const __m256d loU = _mm256_set1_pd(box.loU), endU = _mm256_set1_pd(box.endU);
  const __m256d loV = _mm256_set1_pd(box.loV), endV = _mm256_set1_pd(box.endV);
  constexpr int kGroups = kNearestBatchRows / 4;
  __m256d us[kGroups], vs[kGroups], dus[kGroups], dvs[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    us[g] = _mm256_load_pd(u + 4 * g);
    vs[g] = _mm256_load_pd(v + 4 * g);
    dus[g] = _mm256_load_pd(du + 4 * g);
    dvs[g] = _mm256_load_pd(dv + 4 * g);
  }
  const __m256i lengths0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(n));
  const __m256i lengths1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(n + 8));
  const __m128i rowLength = _mm_set1_epi32(width);
  for (int32_t j = 0; j < steps; ++j) {
    const __m256i at = _mm256_set1_epi32(j);
    const unsigned in = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(lengths0, at))) |
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(lengths1, at))) << 8);
    unsigned within = 0;
    for (int g = 0; g < kGroups; ++g) {
      within |= static_cast<unsigned>(Within(us[g], loU, endU) & Within(vs[g], loV, endV))
                << (4 * g);
      _mm_store_si128(
          reinterpret_cast<__m128i*>(index + j * kNearestBatchRows + 4 * g),
          _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(vs[g]), rowLength),
                        _mm256_cvttpd_epi32(us[g])));
      us[g] = _mm256_add_pd(us[g], dus[g]);
      vs[g] = _mm256_add_pd(vs[g], dvs[g]);
    }
    inside[j] = in & within;
  }
}

}  // namespace

NearestBlocksFn Avx2NearestBlocks() { return &Avx2Blocks; }
NearestRowPositionsFn Avx2NearestRowPositions() { return &Avx2RowPositions; }

}  // namespace sf

#else

namespace sf {
NearestBlocksFn Avx2NearestBlocks() { return nullptr; }
NearestRowPositionsFn Avx2NearestRowPositions() { return nullptr; }
}  // namespace sf

#endif
