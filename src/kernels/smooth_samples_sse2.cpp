// The SSE2 form of an unturned smooth row. SSE2 has no variable shuffle, so the row's samples
// cannot be permuted out of loaded pixels as the wider forms do; instead each source column's
// share of the sum is worked out once and every destination pixel that falls on that column picks
// it up. At a zoom of 2 a column serves two pixels, which halves the work of the interpolation,
// and two destination rows share a source row pair, which the pair form works out together. Where
// the pixels lie two on each column with the same two weights, the samples are worked out where
// the columns are loaded, without the table, and the plain draw blends them into its rows there.
#include "kernels/smooth_samples.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

#include "kernels/blend_ops_sse2.h"
#include "kernels/blend_vector_rows.h"
#include "kernels/smooth_neighbours_sse2.h"

namespace sf {
namespace {

// The pixels of one chunk at most; the table of its columns lies on the stack.
constexpr int kChunk = 64;
// Columns of a chunk: one per pixel at most, and one more as the span is inclusive, rounded up to
// the four a step works out.
constexpr int kTableColumns = kChunk + 4;

// For columns j of the row, with p00 = (j, iv), p10 = (j + 1, iv), p01 = (j, iv + 1) and p11 =
// (j + 1, iv + 1), transparent neighbours taking the colour of the first opaque one, the terms of
// the sum that do not depend on fx, per channel in 16-bit lanes:
//   base  = p00 + ((p01 - p00) * fy >> 3)
//   slope = (p10 - p00) * 64
//   cross = (p11 + p00 - p10 - p01) * fy * 8
// so that the sample at fx is base + hi(slope * fx * 128) + hi(cross * fx * 128), hi being the
// signed high half of the 32-bit product. That half rounds down as the per-pixel form's shifts do
// (slope * fx >> 3 and cross * fy * fx >> 6) and every factor fits 16 bits, so the bytes are the
// same. Columns whose four neighbours are all transparent get zeros. The slope does not depend on
// fy, so destination rows that share a source row pair share it, and the loads and the
// transparent-neighbour work too.
//
// A pixel pair picks its two columns' terms: two 128-bit loads and an unpacking for a pair of
// terms that lie side by side, two 64-bit loads for a term on its own. One row keeps each
// column's base and slope side by side and its cross on its own; two rows keep the two bases side
// by side, the two crosses too, and the slope on its own.
template <int kRows>
struct ColumnTerms {
  alignas(16) uint64_t paired[kRows][kTableColumns][2];
  alignas(16) uint64_t single[kTableColumns];
};

inline __m128i Load(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint64_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i LoadTerms(const uint64_t* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// The terms of four columns from the four neighbours of each (32-bit lanes), for each row's fy
// (as fy * 128 and fy * 8 in 16-bit lanes), into the table at column k.
template <int kRows>
inline void FourColumns(__m128i p0, __m128i p1, __m128i p2, __m128i p3,
                        const __m128i (&fy128)[kRows], const __m128i (&fy8)[kRows],
                        ColumnTerms<kRows>& t, int k) {
  const __m128i zero = _mm_setzero_si128();
  // Most groups have no transparent neighbour: the smallest byte of each alpha tells.
  const __m128i least = _mm_min_epu8(_mm_min_epu8(p0, p1), _mm_min_epu8(p2, p3));
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(least, alphas), zero)) != 0) {
    TakeOpaqueColours(p0, p1, p2, p3);
  }
  const auto half = [&fy128, &fy8, &t](__m128i a, __m128i b, __m128i c, __m128i d, int k) {
    const __m128i slope = _mm_slli_epi16(_mm_sub_epi16(b, a), 6);
    // (p01 - p00) * fy >> 3 as the high half of (p01 - p00) * 64 times fy * 128.
    const __m128i down = _mm_slli_epi16(_mm_sub_epi16(c, a), 6);
    const __m128i across = _mm_sub_epi16(_mm_add_epi16(d, a), _mm_add_epi16(b, c));
    __m128i base[kRows], cross[kRows];
    for (int r = 0; r < kRows; ++r) {
      base[r] = _mm_add_epi16(a, _mm_mulhi_epi16(down, fy128[r]));
      cross[r] = _mm_mullo_epi16(across, fy8[r]);
    }
    // Two columns' terms side by side, each column's own in one 128-bit entry.
    const auto sideBySide = [&t, k](int entry, __m128i first, __m128i second) {
      Store(t.paired[entry][k], _mm_unpacklo_epi64(first, second));
      Store(t.paired[entry][k + 1], _mm_unpackhi_epi64(first, second));
    };
    if constexpr (kRows == 1) {
      sideBySide(0, base[0], slope);
      Store(t.single + k, cross[0]);
    } else {
      sideBySide(0, base[0], base[1]);
      sideBySide(1, cross[0], cross[1]);
      Store(t.single + k, slope);
    }
  };
  half(_mm_unpacklo_epi8(p0, zero), _mm_unpacklo_epi8(p1, zero), _mm_unpacklo_epi8(p2, zero),
       _mm_unpacklo_epi8(p3, zero), k);
  half(_mm_unpackhi_epi8(p0, zero), _mm_unpackhi_epi8(p1, zero), _mm_unpackhi_epi8(p2, zero),
       _mm_unpackhi_epi8(p3, zero), k + 2);
}

// The terms of two table columns (o0, o1) in the low and high halves.
inline __m128i Pick(const uint64_t* table, int64_t o0, int64_t o1) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + o0));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(table + o1)));
}

// Each row's sums of two pixels on the table columns o0 and o1, weighted by fx * 128 in their
// halves.
template <int kRows>
inline void TwoPixels(const ColumnTerms<kRows>& t, int64_t o0, int64_t o1, __m128i weights,
                      __m128i (&sums)[kRows]) {
  __m128i first[kRows], second[kRows];
  for (int e = 0; e < kRows; ++e) {
    const __m128i e0 = LoadTerms(t.paired[e][o0]), e1 = LoadTerms(t.paired[e][o1]);
    first[e] = _mm_unpacklo_epi64(e0, e1);
    second[e] = _mm_unpackhi_epi64(e0, e1);
  }
  const __m128i single = _mm_mulhi_epi16(Pick(t.single, o0, o1), weights);
  if constexpr (kRows == 1) {
    sums[0] = _mm_add_epi16(_mm_add_epi16(first[0], _mm_mulhi_epi16(second[0], weights)), single);
  } else {
    sums[0] = _mm_add_epi16(_mm_add_epi16(first[0], single), _mm_mulhi_epi16(first[1], weights));
    sums[1] = _mm_add_epi16(_mm_add_epi16(second[0], single), _mm_mulhi_epi16(second[1], weights));
  }
}

// A chunk of n pixels (a multiple of four) of each row, whose columns run first..last (last -
// first below kTableColumns - 3, last + 1 inside the image rounded up to the step).
template <int kRows>
void Chunk(const uint32_t* row, int32_t width, const int32_t* iu, const int32_t* fx, int32_t first,
           int32_t columns, const __m128i (&fy128)[kRows], const __m128i (&fy8)[kRows], int n,
           uint32_t* const (&out)[kRows]) {
  ColumnTerms<kRows> t;
  const uint32_t* top = row + first;
  for (int k = 0; k < columns; k += 4) {
    FourColumns<kRows>(Load(top + k), Load(top + k + 1), Load(top + width + k),
                       Load(top + width + k + 1), fy128, fy8, t, k);
  }
  const auto column = [iu, first](int i) { return static_cast<int64_t>(iu[i]) - first; };
  for (int i = 0; i < n; i += 4) {
    const __m128i f32 = Load(reinterpret_cast<const uint32_t*>(fx + i));
    const __m128i f16 = _mm_slli_epi16(_mm_packs_epi32(f32, f32), 7);
    const __m128i pairs = _mm_unpacklo_epi16(f16, f16);
    __m128i low[kRows], high[kRows];
    TwoPixels(t, column(i), column(i + 1), _mm_unpacklo_epi32(pairs, pairs), low);
    TwoPixels(t, column(i + 2), column(i + 3), _mm_unpackhi_epi32(pairs, pairs), high);
    for (int r = 0; r < kRows; ++r) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[r] + i), _mm_packus_epi16(low[r], high[r]));
    }
  }
}

// Whether the n pixels (a multiple of four) from iu and fx on lie two on each column from iu[0]
// on, the first of each pair at fx[0] and the second at fx[1], as they do at a zoom of about 2.
inline bool TwoPerColumn(const int32_t* iu, const int32_t* fx, int n) {
  __m128i columns = _mm_add_epi32(_mm_set1_epi32(iu[0]), _mm_set_epi32(1, 1, 0, 0));
  const __m128i weights = _mm_set_epi32(fx[1], fx[0], fx[1], fx[0]);
  __m128i same = _mm_set1_epi32(-1);
  for (int i = 0; i < n; i += 4) {
    const __m128i c = _mm_cmpeq_epi32(Load(reinterpret_cast<const uint32_t*>(iu + i)), columns);
    const __m128i w = _mm_cmpeq_epi32(Load(reinterpret_cast<const uint32_t*>(fx + i)), weights);
    same = _mm_and_si128(same, _mm_and_si128(c, w));
    columns = _mm_add_epi32(columns, _mm_set1_epi32(2));
  }
  return _mm_movemask_epi8(same) == 0xFFFF;
}

// A chunk of n pixels (a multiple of eight) of each row that TwoPerColumn takes, on the columns
// first .. first + n / 2 (all inside the image). Each step works out the two samples of every row
// on four columns straight from their loaded neighbours, with the terms and rounding of the table
// form, two columns at a time; no table is needed, and the terms of each sample's weight fx are
// the same for the whole chunk. With kBlend the samples are blended by their own alpha into out,
// as the source-alpha row does, rather than stored: two columns whose neighbours are all opaque
// give opaque samples, which are stored; the others' are blended without a branch per vector, as
// holes in a sprite come and go unpredictably.
template <int kRows, bool kBlend>
void TwoPerColumnChunk(const uint32_t* row, int32_t width, int32_t first, const int32_t* fx,
                       const __m128i (&fy128)[kRows], const __m128i (&fy8)[kRows], int n,
                       uint32_t* const (&out)[kRows]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000));
  const __m128i fx128[2] = {_mm_set1_epi16(static_cast<int16_t>(fx[0] * 128)),
                            _mm_set1_epi16(static_cast<int16_t>(fx[1] * 128))};
  const uint32_t* top = row + first;
  for (int k = 0; k < n / 2; k += 4) {
    __m128i p0 = Load(top + k), p1 = Load(top + k + 1);
    __m128i p2 = Load(top + width + k), p3 = Load(top + width + k + 1);
    const __m128i least =
        _mm_and_si128(_mm_min_epu8(_mm_min_epu8(p0, p1), _mm_min_epu8(p2, p3)), alphas);
    const int opaqueLanes = _mm_movemask_epi8(_mm_cmpeq_epi32(least, alphas));
    const bool opaque = opaqueLanes == 0xFFFF;
    if (!opaque && (kBlend || _mm_movemask_epi8(_mm_cmpeq_epi32(least, zero)) != 0)) {
      TakeOpaqueColours(p0, p1, p2, p3);
    }
    // The columns k + 2h and k + 2h + 1, neighbours in 16-bit lanes: each row's four pixels on
    // them.
    const auto half = [&](int h, __m128i a, __m128i b, __m128i c, __m128i d)
        __attribute__((always_inline)) {
      const __m128i slope = _mm_slli_epi16(_mm_sub_epi16(b, a), 6);
      const __m128i down = _mm_slli_epi16(_mm_sub_epi16(c, a), 6);
      const __m128i across = _mm_sub_epi16(_mm_add_epi16(d, a), _mm_add_epi16(b, c));
      const __m128i along[2] = {_mm_mulhi_epi16(slope, fx128[0]), _mm_mulhi_epi16(slope, fx128[1])};
      __m128i samples[kRows];
      for (int r = 0; r < kRows; ++r) {
        const __m128i base = _mm_add_epi16(a, _mm_mulhi_epi16(down, fy128[r]));
        const __m128i cross = _mm_mullo_epi16(across, fy8[r]);
        __m128i sums[2];  // the first and the second pixel on each column
        for (int x = 0; x < 2; ++x) {
          sums[x] = _mm_add_epi16(_mm_add_epi16(base, along[x]), _mm_mulhi_epi16(cross, fx128[x]));
        }
        // Both columns' first pixels, then their second ones, into pixel order.
        samples[r] = _mm_shuffle_epi32(_mm_packus_epi16(sums[0], sums[1]), _MM_SHUFFLE(3, 1, 2, 0));
      }
      const int at = 2 * k + 4 * h;
      if constexpr (kBlend) {
        static_assert(kRows == 2, "the blending form takes row pairs");
        if ((opaqueLanes >> (8 * h) & 0xFF) != 0xFF) {
          __m128i weights[2];
          Sse2Ops::AlphaWeightFactorPairs(samples[0], samples[1], weights[0], weights[1]);
          for (int r = 0; r < 2; ++r) {
            auto* pixels = reinterpret_cast<uint8_t*>(out[r] + at);
            Sse2Ops::Store(pixels, SrcAlphaBlend<Sse2Ops>(samples[r], Sse2Ops::Load(pixels), alphas,
                                                          weights[r]));
          }
          return;
        }
      }
      for (int r = 0; r < kRows; ++r) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out[r] + at), samples[r]);
      }
    };
    half(0, _mm_unpacklo_epi8(p0, zero), _mm_unpacklo_epi8(p1, zero), _mm_unpacklo_epi8(p2, zero),
         _mm_unpacklo_epi8(p3, zero));
    half(1, _mm_unpackhi_epi8(p0, zero), _mm_unpackhi_epi8(p1, zero), _mm_unpackhi_epi8(p2, zero),
         _mm_unpackhi_epi8(p3, zero));
  }
}

// Chunks of kChunk pixels, then of eight, while the columns of a chunk run forward within its
// table and every pixel its table reads lies inside the image. With kBlend each chunk's samples
// are blended into out by their own alpha (the plain draw) instead of stored.
template <bool kBlend>
struct Sse2RowForm {
  template <int kRows>
  static int Rows(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* fx,
                  int32_t iv, const int32_t (&fy)[kRows], int32_t count,
                  uint32_t* const (&out)[kRows]) {
    const uint32_t* row = pixels + static_cast<int64_t>(iv) * width;
    __m128i fy128[kRows], fy8[kRows];
    for (int r = 0; r < kRows; ++r) {
      fy128[r] = _mm_set1_epi16(static_cast<int16_t>(fy[r] * 128));
      fy8[r] = _mm_set1_epi16(static_cast<int16_t>(fy[r] * 8));
    }
    int32_t i = 0;
    while (i + 8 <= count) {
      int n = count - i >= kChunk ? kChunk : 8;
      for (;; n = 8) {
        const int32_t first = iu[i], span = iu[i + n - 1] - first;
        const int32_t columns = (span + 4) & ~3;  // span + 1 rounded up to four
        if (span >= 0 && columns <= kTableColumns && first >= 0 && first + columns < width) {
          uint32_t* chunkOut[kRows];
          for (int r = 0; r < kRows; ++r) chunkOut[r] = out[r] + i;
          // The first eight tell most zooms other than 2 at little cost.
          const bool twos = TwoPerColumn(iu + i, fx + i, 8);
          if (twos && (n == 8 || TwoPerColumn(iu + i, fx + i, n))) {
            TwoPerColumnChunk<kRows, kBlend>(row, width, first, fx + i, fy128, fy8, n, chunkOut);
          } else if (twos) {
            // The weights change inside the chunk (a zoom a little off 2): eight at a time, only
            // the eight where they change on the table.
            continue;
          } else if constexpr (kBlend) {
            alignas(16) uint32_t samples[kRows][kChunk];
            uint32_t* samplesOut[kRows];
            for (int r = 0; r < kRows; ++r) samplesOut[r] = samples[r];
            Chunk<kRows>(row, width, iu + i, fx + i, first, columns, fy128, fy8, n, samplesOut);
            for (int r = 0; r < kRows; ++r) {
              NormalRowSrcAlpha<Sse2Ops>(reinterpret_cast<const uint8_t*>(samples[r]),
                                         reinterpret_cast<uint8_t*>(chunkOut[r]), n, 255);
            }
          } else {
            Chunk<kRows>(row, width, iu + i, fx + i, first, columns, fy128, fy8, n, chunkOut);
          }
          break;
        }
        if (n == 8) return i;
      }
      i += n;
    }
    return i;
  }
};

}  // namespace

SmoothRowRunFn Sse2SmoothRowRun() { return &SmoothRowRunOf<Sse2RowForm<false>>; }
SmoothRowPairRunFn Sse2SmoothRowPairRun() { return &SmoothRowPairRunOf<Sse2RowForm<false>>; }
SmoothRowPairRunFn Sse2SmoothRowPairBlendRun() { return &SmoothRowPairRunOf<Sse2RowForm<true>>; }

}  // namespace sf

#else

namespace sf {
SmoothRowRunFn Sse2SmoothRowRun() { return nullptr; }
SmoothRowPairRunFn Sse2SmoothRowPairRun() { return nullptr; }
SmoothRowPairRunFn Sse2SmoothRowPairBlendRun() { return nullptr; }
}  // namespace sf

#endif
