// The AVX2 form of the nearest samples: eight positions a step, four doubles to a register, their
// pixels gathered by one load; the last step takes the lanes left. Only this file is built for
// AVX2, and it runs only where the processor reports AVX2.
#include "kernels/nearest_steps.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include <algorithm>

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

// Eight vectors of eight lanes turned about their diagonal: lane k of vector t becomes lane t of
// vector k.
[[gnu::always_inline]] inline void Transpose8(__m256i (&x)[8]) {
  __m256i t[8], q[8];
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = _mm256_unpacklo_epi32(x[2 * i], x[2 * i + 1]);
    t[2 * i + 1] = _mm256_unpackhi_epi32(x[2 * i], x[2 * i + 1]);
  }
  for (int i = 0; i < 2; ++i) {
    q[4 * i] = _mm256_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
    q[4 * i + 1] = _mm256_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
    q[4 * i + 2] = _mm256_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
    q[4 * i + 3] = _mm256_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
  }
  for (int k = 0; k < 4; ++k) {
    x[k] = _mm256_permute2x128_si256(q[k], q[4 + k], 0x20);
    x[4 + k] = _mm256_permute2x128_si256(q[k], q[4 + k], 0x31);
  }
}

// Eight rows at a time, four to a register of doubles; eight positions are gathered a row to a
// vector, turned into a vector a row and stored.
void Avx2Rows(const uint32_t* pixels, int32_t width, const NearestBox& box, const NearestRow* rows,
              int32_t count, int32_t steps, int32_t lineWidth, int32_t stride, uint32_t* out) {
  const __m256d loU = _mm256_set1_pd(box.loU), endU = _mm256_set1_pd(box.endU);
  const __m256d loV = _mm256_set1_pd(box.loV), endV = _mm256_set1_pd(box.endV);
  const __m256i rowLength = _mm256_set1_epi32(width);
  const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  std::fill(out, out + static_cast<int64_t>(count - 1) * stride + lineWidth, 0u);
  for (int32_t first = 0; first < count; first += 8) {
    alignas(32) double u[8] = {}, v[8] = {}, du[8] = {}, dv[8] = {};
    alignas(32) int32_t n[8] = {};
    const int32_t group = std::min(count - first, 8);
    for (int32_t r = 0; r < group; ++r) {
      const NearestRow& row = rows[first + r];
      u[r] = row.u;
      v[r] = row.v;
      du[r] = row.du;
      dv[r] = row.dv;
      n[r] = row.n;
    }
    __m256d u0 = _mm256_load_pd(u), u1 = _mm256_load_pd(u + 4);
    __m256d v0 = _mm256_load_pd(v), v1 = _mm256_load_pd(v + 4);
    const __m256d du0 = _mm256_load_pd(du), du1 = _mm256_load_pd(du + 4);
    const __m256d dv0 = _mm256_load_pd(dv), dv1 = _mm256_load_pd(dv + 4);
    const __m256i lengths = _mm256_load_si256(reinterpret_cast<const __m256i*>(n));
    for (int32_t j0 = 0; j0 < steps; j0 += 8) {
      __m256i got[8];
#pragma GCC unroll 8
      for (int t = 0; t < 8; ++t) {
        const int within = (Within(u0, loU, endU) & Within(v0, loV, endV)) |
                           (Within(u1, loU, endU) & Within(v1, loV, endV)) << 4;
        const __m256i in = _mm256_and_si256(
            _mm256_cmpgt_epi32(lengths, _mm256_set1_epi32(j0 + t)),
            _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(within), laneBits), laneBits));
        const __m256i iu = _mm256_set_m128i(_mm256_cvttpd_epi32(u1), _mm256_cvttpd_epi32(u0));
        const __m256i iv = _mm256_set_m128i(_mm256_cvttpd_epi32(v1), _mm256_cvttpd_epi32(v0));
        got[t] = _mm256_mask_i32gather_epi32(
            _mm256_setzero_si256(), reinterpret_cast<const int*>(pixels),
            _mm256_add_epi32(_mm256_mullo_epi32(iv, rowLength), iu), in, 4);
        u0 = _mm256_add_pd(u0, du0);
        u1 = _mm256_add_pd(u1, du1);
        v0 = _mm256_add_pd(v0, dv0);
        v1 = _mm256_add_pd(v1, dv1);
      }
      Transpose8(got);
      for (int32_t r = 0; r < group; ++r) {
        const NearestRow& row = rows[first + r];
        const int32_t room = std::min(steps, lineWidth - row.at) - j0;
        if (room <= 0) continue;
        uint32_t* to = out + static_cast<int64_t>(first + r) * stride + row.at + j0;
        // A masked store is slow on some processors: a part goes through memory.
        if (room >= 8) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), got[r]);
        } else {
          alignas(32) uint32_t part[8];
          _mm256_store_si256(reinterpret_cast<__m256i*>(part), got[r]);
          std::copy(part, part + room, to);
        }
      }
    }
  }
}

}  // namespace

NearestBlocksFn Avx2NearestBlocks() { return &Avx2Blocks; }
NearestRowsFn Avx2NearestRows() { return &Avx2Rows; }

}  // namespace sf

#else

namespace sf {
NearestBlocksFn Avx2NearestBlocks() { return nullptr; }
NearestRowsFn Avx2NearestRows() { return nullptr; }
}  // namespace sf

#endif
