// The SSE2 form of an unturned smooth row. SSE2 has no variable shuffle, so the row's samples
// cannot be permuted out of loaded pixels as the wider forms do; instead each source column's
// share of the sum is worked out once and every destination pixel that falls on that column picks
// it up. At a zoom of 2 a column serves two pixels, which halves the work of the interpolation.
#include "kernels/smooth_samples.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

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
//   slope = p10 - p00
//   cross = (p11 + p00 - p10 - p01) * fy
// so that the sample at fx is base + (slope * fx >> 3) + (cross * fx >> 6), the very sums and
// shifts of the per-pixel form. Columns whose four neighbours are all transparent get zeros.
// Each column's base and slope lie side by side, so that one load brings both.
struct ColumnTerms {
  alignas(16) uint64_t baseSlope[kTableColumns][2];
  alignas(16) uint64_t cross[kTableColumns];
};

inline __m128i Load(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// The terms of four columns from the four neighbours of each (32-bit lanes), into the table at
// column k.
inline void FourColumns(__m128i p0, __m128i p1, __m128i p2, __m128i p3, __m128i fy, ColumnTerms& t,
                        int k) {
  const __m128i zero = _mm_setzero_si128();
  // Most groups have no transparent neighbour: the smallest byte of each alpha tells.
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000));
  const __m128i least = _mm_min_epu8(_mm_min_epu8(p0, p1), _mm_min_epu8(p2, p3));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(least, alphas), zero)) != 0) {
    const __m128i z0 = _mm_cmpeq_epi32(_mm_and_si128(p0, alphas), zero);
    const __m128i z1 = _mm_cmpeq_epi32(_mm_and_si128(p1, alphas), zero);
    const __m128i z2 = _mm_cmpeq_epi32(_mm_and_si128(p2, alphas), zero);
    const __m128i z3 = _mm_cmpeq_epi32(_mm_and_si128(p3, alphas), zero);
    const __m128i allTransparent = _mm_and_si128(_mm_and_si128(z0, z1), _mm_and_si128(z2, z3));
    __m128i first = Select(z2, p3, p2);
    first = Select(z1, first, p1);
    first = Select(z0, first, p0);
    const __m128i colour = _mm_and_si128(first, _mm_set1_epi32(0x00FFFFFF));
    // All four transparent: every term 0, so the sample is 0.
    p0 = _mm_andnot_si128(allTransparent, Select(z0, colour, p0));
    p1 = _mm_andnot_si128(allTransparent, Select(z1, colour, p1));
    p2 = _mm_andnot_si128(allTransparent, Select(z2, colour, p2));
    p3 = _mm_andnot_si128(allTransparent, Select(z3, colour, p3));
  }
  const auto half = [fy, &t](__m128i a, __m128i b, __m128i c, __m128i d, int k) {
    const __m128i base =
        _mm_add_epi16(a, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(c, a), fy), 3));
    const __m128i cross =
        _mm_mullo_epi16(_mm_sub_epi16(_mm_add_epi16(d, a), _mm_add_epi16(b, c)), fy);
    const __m128i slope = _mm_sub_epi16(b, a);
    _mm_store_si128(reinterpret_cast<__m128i*>(t.baseSlope[k]), _mm_unpacklo_epi64(base, slope));
    _mm_store_si128(reinterpret_cast<__m128i*>(t.baseSlope[k + 1]),
                    _mm_unpackhi_epi64(base, slope));
    _mm_store_si128(reinterpret_cast<__m128i*>(t.cross + k), cross);
  };
  half(_mm_unpacklo_epi8(p0, zero), _mm_unpacklo_epi8(p1, zero), _mm_unpacklo_epi8(p2, zero),
       _mm_unpacklo_epi8(p3, zero), k);
  half(_mm_unpackhi_epi8(p0, zero), _mm_unpackhi_epi8(p1, zero), _mm_unpackhi_epi8(p2, zero),
       _mm_unpackhi_epi8(p3, zero), k + 2);
}

// The terms of two table columns (o0, o1) in the low and high halves.
inline __m128i Pick(const uint64_t* table, int32_t o0, int32_t o1) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + o0));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(table + o1)));
}

// A chunk of n pixels (a multiple of four) whose columns run first..last (last - first below
// kTableColumns - 3, last + 1 inside the image rounded up to the step).
void Chunk(const uint32_t* row, int32_t width, const int32_t* iu, const int32_t* fx, int32_t first,
           int32_t columns, __m128i fy, int n, uint32_t* out) {
  ColumnTerms t;
  const uint32_t* top = row + first;
  for (int k = 0; k < columns; k += 4) {
    FourColumns(Load(top + k), Load(top + k + 1), Load(top + width + k), Load(top + width + k + 1),
                fy, t, k);
  }
  // Two pixels' sums, weighted by fx in their halves.
  const auto two = [&t, iu, first](int i, __m128i weights) {
    const int32_t o0 = iu[i] - first, o1 = iu[i + 1] - first;
    const __m128i e0 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.baseSlope[o0]));
    const __m128i e1 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.baseSlope[o1]));
    const __m128i tx = _mm_srai_epi16(_mm_mullo_epi16(_mm_unpackhi_epi64(e0, e1), weights), 3);
    const __m128i txy = _mm_srai_epi16(_mm_mullo_epi16(Pick(t.cross, o0, o1), weights), 6);
    return _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(e0, e1), tx), txy);
  };
  for (int i = 0; i < n; i += 4) {
    const __m128i f32 = Load(reinterpret_cast<const uint32_t*>(fx + i));
    const __m128i f16 = _mm_packs_epi32(f32, f32);
    const __m128i pairs = _mm_unpacklo_epi16(f16, f16);
    const __m128i low = two(i, _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high = two(i + 2, _mm_unpackhi_epi32(pairs, pairs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
}

// Chunks of kChunk pixels, then of eight, while the columns of a chunk run forward within its
// table and every pixel its table reads lies inside the image.
int SmoothRowRun(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* fx,
                 int32_t iv, int32_t fy, int32_t count, uint32_t* out) {
  const uint32_t* row = pixels + static_cast<int64_t>(iv) * width;
  const __m128i fy16 = _mm_set1_epi16(static_cast<int16_t>(fy));
  int32_t i = 0;
  while (i + 8 <= count) {
    int n = count - i >= kChunk ? kChunk : 8;
    for (;; n = 8) {
      const int32_t first = iu[i], span = iu[i + n - 1] - first;
      const int32_t columns = (span + 4) & ~3;  // span + 1 rounded up to four
      if (span >= 0 && columns <= kTableColumns && first >= 0 && first + columns < width) {
        Chunk(row, width, iu + i, fx + i, first, columns, fy16, n, out + i);
        break;
      }
      if (n == 8) return i;
    }
    i += n;
  }
  return i;
}

}  // namespace

SmoothRowRunFn Sse2SmoothRowRun() { return &SmoothRowRun; }

}  // namespace sf

#else

namespace sf {
SmoothRowRunFn Sse2SmoothRowRun() { return nullptr; }
}  // namespace sf

#endif
