// The AVX2 form of the column picks: eight columns at a time, each source read by a masked
// gather, so a column outside its rows reads nothing. Only this file is built for AVX2, and it
// runs only where the processor reports AVX2.
#include "kernels/column_picks.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

// The lanes of columns i .. i + 7 whose rows hold y.
__m256i Holding(const ColumnSource& s, int32_t i, __m256i y) {
  const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.top + i));
  const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.bottom + i));
  const __m256i outside =
      _mm256_or_si256(_mm256_cmpgt_epi32(top, y), _mm256_cmpgt_epi32(y, bottom));
  return _mm256_xor_si256(outside, _mm256_set1_epi32(-1));
}

__m256i Gather(const ColumnSource& s, int32_t i, int32_t y, __m256i into, __m256i lanes) {
  const __m256i at =
      _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.at + i)),
                       _mm256_set1_epi32(y * s.stride));
  return _mm256_mask_i32gather_epi32(into, reinterpret_cast<const int*>(s.pixels), at, lanes, 4);
}

// Eight columns that all read the first source side by side (strips already in place) take one
// plain load: a gather costs a load per lane.
bool LoadSideBySide(const ColumnSource& s, int32_t i, int32_t y, __m256i& pixels) {
  const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.at + i));
  const __m256i start = _mm256_sub_epi32(at, _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i same = _mm256_cmpeq_epi32(start, _mm256_set1_epi32(s.at[i]));
  if (_mm256_movemask_epi8(same) != -1) return false;
  pixels = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(s.pixels + static_cast<int64_t>(y) * s.stride + s.at[i]));
  return true;
}

void Avx2Row(const ColumnSource& first, const ColumnSource& second, int32_t y, uint32_t* dst,
             int32_t count) {
  const __m256i row = _mm256_set1_epi32(y);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(dst + i);
    const __m256i inFirst = Holding(first, i, row);
    __m256i pixels;
    if (_mm256_movemask_epi8(inFirst) == -1 && LoadSideBySide(first, i, y, pixels)) {
      _mm256_storeu_si256(at, pixels);
      continue;
    }
    // Columns that read nothing on this row (strips not yet come in) are left alone.
    if (second.pixels == nullptr && _mm256_testz_si256(inFirst, inFirst)) continue;
    pixels = _mm256_loadu_si256(at);
    if (second.pixels != nullptr) {
      const __m256i inSecond = _mm256_andnot_si256(inFirst, Holding(second, i, row));
      if (!_mm256_testz_si256(inSecond, inSecond)) pixels = Gather(second, i, y, pixels, inSecond);
    }
    if (!_mm256_testz_si256(inFirst, inFirst)) pixels = Gather(first, i, y, pixels, inFirst);
    _mm256_storeu_si256(at, pixels);
  }
  if (i < count) {
    const ColumnSource restFirst{first.pixels, first.stride, first.top + i, first.bottom + i,
                                 first.at + i};
    const ColumnSource restSecond = second.pixels == nullptr
                                        ? second
                                        : ColumnSource{second.pixels, second.stride, second.top + i,
                                                       second.bottom + i, second.at + i};
    ScalarColumnPickRow(restFirst, restSecond, y, dst + i, count - i);
  }
}

}  // namespace

ColumnPickRowFn Avx2ColumnPickRow() { return &Avx2Row; }

}  // namespace sf

#else

namespace sf {
ColumnPickRowFn Avx2ColumnPickRow() { return nullptr; }
}  // namespace sf

#endif
