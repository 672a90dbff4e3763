// The AVX-512 form of the nearest samples: sixteen positions a step, eight doubles to a register;
// the last step takes the lanes left. Only this file is built for AVX-512, and it runs only where
// the processor reports it.
#include "kernels/nearest_steps.h"

#if defined(__AVX512F__)
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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
  const __m512i rowLength = _mm512_set1_epi32(width);
  // The last pixel any position inside the box can name: a window of 32 from a lower one that
  // ends at or before it lies inside the picture.
  const int64_t lastInside = (static_cast<int64_t>(std::ceil(box.endV)) - 1) * width +
                             static_cast<int64_t>(std::ceil(box.endU)) - 1;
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
    const auto take = static_cast<__mmask16>((1u << taken) - 1);
    // The masked forms throughout: the plain ones leave lanes undefined.
    const auto whole = [](__m512d low, __m512d high) {
      const __m512i first = _mm512_maskz_inserti64x4(0xFF, _mm512_setzero_si512(),
                                                     _mm512_maskz_cvttpd_epi32(0xFF, low), 0);
      return _mm512_maskz_inserti64x4(0xFF, first, _mm512_maskz_cvttpd_epi32(0xFF, high), 1);
    };
    const __m512i iv = whole(v0, v1);
    alignas(64) int32_t index[16], row[16];
    _mm512_store_si512(
        index, _mm512_maskz_add_epi32(0xFFFF, _mm512_maskz_mullo_epi32(0xFFFF, iv, rowLength),
                                      whole(u0, u1)));
    _mm512_store_si512(row, iv);
    uint32_t* to = out + j;
    // Positions step one way, so lanes that start and end on one source row lie on it all, in
    // order. Within 32 of each other (a row at a small angle, or a picture turned by a half turn)
    // they come from two loads and one shuffle; others take one load each, which costs less than
    // a gather where gathers are slow and no more where they are not.
    const int32_t last = taken - 1;
    const int32_t low = taken > 0 ? std::min(index[0], index[last]) : 0;
    if (taken > 0 && row[0] == row[last] && std::abs(index[last] - index[0]) < 32 &&
        low + 31 <= lastInside) {
      const __m512i got = _mm512_maskz_permutex2var_epi32(
          0xFFFF, _mm512_loadu_si512(pixels + low),
          _mm512_maskz_sub_epi32(0xFFFF, _mm512_load_si512(index), _mm512_set1_epi32(low)),
          _mm512_loadu_si512(pixels + low + 16));
      if (taken == 16) {
        _mm512_storeu_si512(to, got);
      } else {
        _mm512_mask_storeu_epi32(to, take, got);
      }
    } else if (taken == 16) {
      for (int k = 0; k < 16; ++k) to[k] = pixels[index[k]];
    } else {
      for (int k = 0; k < taken; ++k) to[k] = pixels[index[k]];
    }
    if (taken < 16) return j + taken;
  }
  return n;
}

// Eight vectors of sixteen lanes, each half turned about its diagonal: lane k of vector t becomes
// lane t of vector k, and lane 8 + k of vector t lane 8 + t of vector k. The masked forms
// throughout, as above.
[[gnu::always_inline]] inline void TransposeHalves(__m512i (&x)[8]) {
  __m512i t[8];
#pragma GCC unroll 8
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = _mm512_maskz_unpacklo_epi32(0xFFFF, x[2 * i], x[2 * i + 1]);
    t[2 * i + 1] = _mm512_maskz_unpackhi_epi32(0xFFFF, x[2 * i], x[2 * i + 1]);
  }
#pragma GCC unroll 8
  for (int i = 0; i < 2; ++i) {
    x[4 * i] = _mm512_maskz_unpacklo_epi64(0xFF, t[4 * i], t[4 * i + 2]);
    x[4 * i + 1] = _mm512_maskz_unpackhi_epi64(0xFF, t[4 * i], t[4 * i + 2]);
    x[4 * i + 2] = _mm512_maskz_unpacklo_epi64(0xFF, t[4 * i + 1], t[4 * i + 3]);
    x[4 * i + 3] = _mm512_maskz_unpackhi_epi64(0xFF, t[4 * i + 1], t[4 * i + 3]);
  }
  // Each 128-bit lane now holds a 4 x 4 block in place: the blocks are moved within each half.
  const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
  const __m512i second = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
#pragma GCC unroll 8
  for (int k = 0; k < 4; ++k) {
    t[k] = _mm512_maskz_permutex2var_epi64(0xFF, x[k], first, x[4 + k]);
    t[4 + k] = _mm512_maskz_permutex2var_epi64(0xFF, x[k], second, x[4 + k]);
  }
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) x[k] = t[k];
}

// A row to a lane, rows 0 to 7 in one register and 8 to 15 in another. Lane k samples rows k,
// k + 16, ... one after another, each from its own start, so that a lane whose row ends goes on
// with its next one instead of idling beside longer rows. Eight steps of the lanes are gathered,
// turned into a half vector a lane and stored; the lines are then copied a part at a time. Eight
// steps rather than sixteen: the lanes' last steps, mostly idle, are fewer.
template <bool kWholeBox>
void Avx512Rows(const uint32_t* pixels, int32_t width, const NearestBox& box,
                const NearestRow* rows, int32_t count, int32_t lineWidth, int32_t stride,
                uint32_t* out) {
  // Row r = 16 q + k, lane k's q-th, begins at step start[r].
  // A lane takes up its next row only every few steps: the sums' lanes are changed, and the
  // branch to it guessed wrong, that much less often.
  constexpr int32_t kTurn = 4;
  constexpr int32_t kLaneSteps = kNearestBatchLines / 16 * (kNearestBatchSteps + kTurn);
  // The lanes that take up their q-th row at each turn, 16 bits a round from q = 1 at the low
  // end; where a lane takes up more than one (rows without positions), the last wins.
  static_assert(kNearestBatchLines <= 64);
  uint64_t turns[kLaneSteps / kTurn + 1] = {};
  alignas(64) double u[kNearestBatchLines], v[kNearestBatchLines], du[kNearestBatchLines],
      dv[kNearestBatchLines];
  alignas(64) int32_t start[kNearestBatchLines], laneEnd[16] = {};
  for (int32_t r = 0; r < count; ++r) {
    u[r] = rows[r].u;
    v[r] = rows[r].v;
    du[r] = rows[r].du;
    dv[r] = rows[r].dv;
    start[r] = (laneEnd[r % 16] + kTurn - 1) / kTurn * kTurn;
    laneEnd[r % 16] = start[r] + std::max(rows[r].n, 0);
    if (r >= 16) turns[start[r] / kTurn] |= uint64_t{1} << (r - 16);
  }
  // Lanes without a row sample nothing, from anywhere.
  for (int32_t k = count; k < 16; ++k) u[k] = v[k] = du[k] = dv[k] = 0;
  int32_t steps = 0;
  for (int k = 0; k < 16; ++k) steps = std::max(steps, laneEnd[k]);
  // Each lane's samples one after another, as its rows take them.
  alignas(64) uint32_t taken[16 * kLaneSteps];
  const __m512d loU = _mm512_set1_pd(box.loU), endU = _mm512_set1_pd(box.endU);
  const __m512d loV = _mm512_set1_pd(box.loV), endV = _mm512_set1_pd(box.endV);
  __m512d u0 = _mm512_load_pd(u), u1 = _mm512_load_pd(u + 8);
  __m512d v0 = _mm512_load_pd(v), v1 = _mm512_load_pd(v + 8);
  __m512d du0 = _mm512_load_pd(du), du1 = _mm512_load_pd(du + 8);
  __m512d dv0 = _mm512_load_pd(dv), dv1 = _mm512_load_pd(dv + 8);
  const __m512i lengths = _mm512_load_si512(laneEnd), rowLength = _mm512_set1_epi32(width);
  // On a box of whole numbers the floors tell the range as well as the doubles do: a floor at or
  // past 2^31, or not a number, comes out as INT32_MIN, outside. Inside, the floor is the
  // truncation that indexes.
  const auto whole = [](__m512d low, __m512d high) {
    constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    const __m512i first =
        _mm512_maskz_inserti64x4(0xFF, _mm512_setzero_si512(),
                                 kWholeBox ? _mm512_maskz_cvt_roundpd_epi32(0xFF, low, kDown)
                                           : _mm512_maskz_cvttpd_epi32(0xFF, low),
                                 0);
    return _mm512_maskz_inserti64x4(0xFF, first,
                                    kWholeBox ? _mm512_maskz_cvt_roundpd_epi32(0xFF, high, kDown)
                                              : _mm512_maskz_cvttpd_epi32(0xFF, high),
                                    1);
  };
  const __m512i firstU = _mm512_set1_epi32(static_cast<int32_t>(box.loU));
  const __m512i firstV = _mm512_set1_epi32(static_cast<int32_t>(box.loV));
  const __m512i spanU = _mm512_set1_epi32(static_cast<int32_t>(box.endU - box.loU));
  const __m512i spanV = _mm512_set1_epi32(static_cast<int32_t>(box.endV - box.loV));
  for (int32_t j0 = 0; j0 < steps; j0 += 8) {
    __m512i got[8];
#pragma GCC unroll 8
    for (int t = 0; t < 8; ++t) {
      const __m512i j = _mm512_set1_epi32(j0 + t);
      // Lanes whose row ends take up their next one.
      if (t % kTurn == 0) {
        if (const uint64_t turn = turns[(j0 + t) / kTurn]; turn != 0) {
          for (int32_t q = 1; q < 4; ++q) {
            const auto m = static_cast<__mmask16>(turn >> (16 * (q - 1)));
            if (m == 0) continue;
            const auto low = static_cast<__mmask8>(m), high = static_cast<__mmask8>(m >> 8);
            u0 = _mm512_mask_load_pd(u0, low, u + 16 * q);
            u1 = _mm512_mask_load_pd(u1, high, u + 16 * q + 8);
            v0 = _mm512_mask_load_pd(v0, low, v + 16 * q);
            v1 = _mm512_mask_load_pd(v1, high, v + 16 * q + 8);
            du0 = _mm512_mask_load_pd(du0, low, du + 16 * q);
            du1 = _mm512_mask_load_pd(du1, high, du + 16 * q + 8);
            dv0 = _mm512_mask_load_pd(dv0, low, dv + 16 * q);
            dv1 = _mm512_mask_load_pd(dv1, high, dv + 16 * q + 8);
          }
        }
      }
      const __m512i iu = whole(u0, u1), iv = whole(v0, v1);
      __mmask16 in = _mm512_cmpgt_epi32_mask(lengths, j);
      if constexpr (kWholeBox) {
        // Below the box the difference wraps past the span.
        in = _mm512_mask_cmplt_epu32_mask(in, _mm512_maskz_sub_epi32(0xFFFF, iu, firstU), spanU);
        in = _mm512_mask_cmplt_epu32_mask(in, _mm512_maskz_sub_epi32(0xFFFF, iv, firstV), spanV);
      } else {
        in &= static_cast<__mmask16>((Within(u0, loU, endU) & Within(v0, loV, endV)) |
                                     (Within(u1, loU, endU) & Within(v1, loV, endV)) << 8);
      }
      const __m512i at =
          _mm512_maskz_add_epi32(0xFFFF, _mm512_maskz_mullo_epi32(0xFFFF, iv, rowLength), iu);
      got[t] = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), in, at, pixels, 4);
      u0 = _mm512_add_pd(u0, du0);
      u1 = _mm512_add_pd(u1, du1);
      v0 = _mm512_add_pd(v0, dv0);
      v1 = _mm512_add_pd(v1, dv1);
    }
    TransposeHalves(got);
    // The upper half by a masked store from 8 columns before, within taken as lanes follow
    // one another: no shuffle to move it down.
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      _mm512_mask_storeu_epi32(taken + k * kLaneSteps + j0, 0x00FF, got[k]);
      _mm512_mask_storeu_epi32(taken + (k + 8) * kLaneSteps + j0 - 8, 0xFF00, got[k]);
    }
  }
  // Whole lines, so that no one need clear them first: a line's columns before the last one
  // short of the next line (lineWidth on the last line) in parts of 16, each part's samples the
  // row's columns and 0 at the others. The part counts and their branches are alike for every
  // line but the last, so guessed right.
  const __m512i columns = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int32_t r = 0; r < count; ++r) {
    const int32_t at = rows[r].at, n = std::max(rows[r].n, 0);
    // Column c of the line is the sample of step c - at of the row: only the columns of the row
    // are read, the address of others no more than a number.
    const auto from = reinterpret_cast<uintptr_t>(taken + r % 16 * kLaneSteps + start[r]) -
                      static_cast<uintptr_t>(at) * sizeof(uint32_t);
    uint32_t* to = out + static_cast<int64_t>(r) * stride;
    const int32_t end = r + 1 < count ? stride : lineWidth;
    for (int32_t c = 0; c < end; c += 16) {
      const __m512i column = _mm512_add_epi32(_mm512_set1_epi32(c), columns);
      const __mmask16 row =
          _mm512_mask_cmplt_epi32_mask(_mm512_cmpge_epi32_mask(column, _mm512_set1_epi32(at)),
                                       column, _mm512_set1_epi32(at + n));
      const __m512i part = _mm512_maskz_loadu_epi32(
          row, reinterpret_cast<const uint32_t*>(from + static_cast<uintptr_t>(c) * 4));
      if (end - c >= 16) {
        _mm512_storeu_si512(to + c, part);
      } else {
        _mm512_mask_storeu_epi32(to + c, _mm512_cmplt_epi32_mask(column, _mm512_set1_epi32(end)),
                                 part);
      }
    }
  }
}

void Avx512AnyRows(const uint32_t* pixels, int32_t width, const NearestBox& box,
                   const NearestRow* rows, int32_t count, int32_t, int32_t lineWidth,
                   int32_t stride, uint32_t* out) {
  const auto whole = [](double a) { return a == std::floor(a) && a < 0x1p31; };
  if (whole(box.loU) && whole(box.endU) && whole(box.loV) && whole(box.endV)) {
    Avx512Rows<true>(pixels, width, box, rows, count, lineWidth, stride, out);
  } else {
    Avx512Rows<false>(pixels, width, box, rows, count, lineWidth, stride, out);
  }
}

}  // namespace

NearestBlocksFn Avx512NearestBlocks() { return &Avx512Blocks; }
NearestRowsFn Avx512NearestRows() { return &Avx512AnyRows; }

}  // namespace sf

#else

namespace sf {
NearestBlocksFn Avx512NearestBlocks() { return nullptr; }
NearestRowsFn Avx512NearestRows() { return nullptr; }
}  // namespace sf

#endif
