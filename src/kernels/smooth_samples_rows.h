// The smooth samples eight at a time over 256-bit vectors, written once for AVX2 and for
// AVX-512 (whose mask registers pick the neighbours' colours in one step each). Included only by
// the file of each instruction set; the anonymous namespace keeps each file's instances its own.
// Every operation stays within its 128-bit half, so each half does for four pixels what the SSE2
// form does.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/smooth_samples.h"

namespace sf {
namespace {

// Pixel k's pair and the pair below it, as the 32-bit lanes p00, p10, p01, p11 of pixels 0..3.
struct FourPairs {
  __m128i p00, p10, p01, p11;
};

inline __m128i LoadPair(const uint32_t* pixels, int64_t offset) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + offset));
}

inline FourPairs LoadFourPairs(const uint32_t* pixels, int32_t width, const int32_t* iu,
                               const int32_t* iv) {
  const int64_t o0 = static_cast<int64_t>(iv[0]) * width + iu[0];
  const int64_t o1 = static_cast<int64_t>(iv[1]) * width + iu[1];
  const int64_t o2 = static_cast<int64_t>(iv[2]) * width + iu[2];
  const int64_t o3 = static_cast<int64_t>(iv[3]) * width + iu[3];
  const __m128i t01 = _mm_unpacklo_epi32(LoadPair(pixels, o0), LoadPair(pixels, o1));
  const __m128i t23 = _mm_unpacklo_epi32(LoadPair(pixels, o2), LoadPair(pixels, o3));
  const __m128i b01 =
      _mm_unpacklo_epi32(LoadPair(pixels, o0 + width), LoadPair(pixels, o1 + width));
  const __m128i b23 =
      _mm_unpacklo_epi32(LoadPair(pixels, o2 + width), LoadPair(pixels, o3 + width));
  return {_mm_unpacklo_epi64(t01, t23), _mm_unpackhi_epi64(t01, t23), _mm_unpacklo_epi64(b01, b23),
          _mm_unpackhi_epi64(b01, b23)};
}

inline __m256i Join(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Weights as 16-bit lanes, each pixel's four channels alike, in the order the byte unpacking
// widens the pixels: 0, 1 | 4, 5 (lo) and 2, 3 | 6, 7 (hi).
struct Weights8 {
  __m256i xLo, xHi, yLo, yHi;
};

// The eight samples of the neighbours p00, p10, p01 and p11 (the 32-bit lanes of p0..p3) at the
// x weights xLo, xHi, for each of kRows y weights (rows that share their neighbours share the
// work that does not depend on y).
template <int kRows>
[[gnu::always_inline]] inline void InterpolateRows(__m256i p0, __m256i p1, __m256i p2, __m256i p3,
                                                   __m256i xLo, __m256i xHi,
                                                   const __m256i (&yLo)[kRows],
                                                   const __m256i (&yHi)[kRows],
                                                   uint32_t* const (&out)[kRows]) {
  const __m256i zero = _mm256_setzero_si256();
#if defined(__AVX512VL__)
  // With AVX-512 the lanes of transparent neighbours are mask bits, and each pick one step.
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000));
  const __mmask8 z0 = _mm256_testn_epi32_mask(p0, alphaBytes);
  const __mmask8 z1 = _mm256_testn_epi32_mask(p1, alphaBytes);
  const __mmask8 z2 = _mm256_testn_epi32_mask(p2, alphaBytes);
  const __mmask8 z3 = _mm256_testn_epi32_mask(p3, alphaBytes);
  const __mmask8 opaqueSample = static_cast<__mmask8>(~(z0 & z1 & z2 & z3));
  // The first opaque neighbour's colour, found from the back.
  __m256i first = _mm256_mask_mov_epi32(p2, z2, p3);
  first = _mm256_mask_mov_epi32(p1, z1, first);
  first = _mm256_mask_mov_epi32(p0, z0, first);
  const __m256i colour = _mm256_and_si256(first, _mm256_set1_epi32(0x00FFFFFF));
  p0 = _mm256_mask_mov_epi32(p0, z0, colour);
  p1 = _mm256_mask_mov_epi32(p1, z1, colour);
  p2 = _mm256_mask_mov_epi32(p2, z2, colour);
  p3 = _mm256_mask_mov_epi32(p3, z3, colour);
#else
  const __m256i z0 = _mm256_cmpeq_epi32(_mm256_srli_epi32(p0, 24), zero);
  const __m256i z1 = _mm256_cmpeq_epi32(_mm256_srli_epi32(p1, 24), zero);
  const __m256i z2 = _mm256_cmpeq_epi32(_mm256_srli_epi32(p2, 24), zero);
  const __m256i z3 = _mm256_cmpeq_epi32(_mm256_srli_epi32(p3, 24), zero);
  const __m256i allTransparent =
      _mm256_and_si256(_mm256_and_si256(z0, z1), _mm256_and_si256(z2, z3));
  // The first opaque neighbour's colour, found from the back.
  __m256i first = _mm256_blendv_epi8(p2, p3, z2);
  first = _mm256_blendv_epi8(p1, first, z1);
  first = _mm256_blendv_epi8(p0, first, z0);
  const __m256i colour = _mm256_and_si256(first, _mm256_set1_epi32(0x00FFFFFF));
  p0 = _mm256_blendv_epi8(p0, colour, z0);
  p1 = _mm256_blendv_epi8(p1, colour, z1);
  p2 = _mm256_blendv_epi8(p2, colour, z2);
  p3 = _mm256_blendv_epi8(p3, colour, z3);
#endif

  __m256i sums[kRows][2];
  const auto half = [&sums](__m256i a, __m256i b, __m256i c, __m256i d, __m256i wx,
                            const __m256i(&wy)[kRows], int h) {
    const __m256i ax =
        _mm256_add_epi16(a, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), wx), 3));
    const __m256i down = _mm256_sub_epi16(c, a);
    const __m256i across = _mm256_sub_epi16(_mm256_add_epi16(d, a), _mm256_add_epi16(b, c));
    for (int r = 0; r < kRows; ++r) {
      const __m256i ty = _mm256_srai_epi16(_mm256_mullo_epi16(down, wy[r]), 3);
      const __m256i txy =
          _mm256_srai_epi16(_mm256_mullo_epi16(across, _mm256_mullo_epi16(wx, wy[r])), 6);
      sums[r][h] = _mm256_add_epi16(ax, _mm256_add_epi16(ty, txy));
    }
  };
  half(_mm256_unpacklo_epi8(p0, zero), _mm256_unpacklo_epi8(p1, zero),
       _mm256_unpacklo_epi8(p2, zero), _mm256_unpacklo_epi8(p3, zero), xLo, yLo, 0);
  half(_mm256_unpackhi_epi8(p0, zero), _mm256_unpackhi_epi8(p1, zero),
       _mm256_unpackhi_epi8(p2, zero), _mm256_unpackhi_epi8(p3, zero), xHi, yHi, 1);
  for (int r = 0; r < kRows; ++r) {
    const __m256i samples = _mm256_packus_epi16(sums[r][0], sums[r][1]);
#if defined(__AVX512VL__)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[r]),
                        _mm256_maskz_mov_epi32(opaqueSample, samples));
#else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[r]),
                        _mm256_andnot_si256(allTransparent, samples));
#endif
  }
}

inline Weights8 SpreadWeights(const int32_t* fx, const int32_t* fy) {
  const __m256i fx32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx));
  const __m256i fy32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fy));
  const __m256i fx16 = _mm256_packs_epi32(fx32, fx32), fy16 = _mm256_packs_epi32(fy32, fy32);
  const __m256i fxPairs = _mm256_unpacklo_epi16(fx16, fx16);
  const __m256i fyPairs = _mm256_unpacklo_epi16(fy16, fy16);
  return {_mm256_unpacklo_epi32(fxPairs, fxPairs), _mm256_unpackhi_epi32(fxPairs, fxPairs),
          _mm256_unpacklo_epi32(fyPairs, fyPairs), _mm256_unpackhi_epi32(fyPairs, fyPairs)};
}

void SmoothSamples8(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* iv,
                    const int32_t* fx, const int32_t* fy, uint32_t* out) {
  const FourPairs lo = LoadFourPairs(pixels, width, iu, iv);
  const FourPairs hi = LoadFourPairs(pixels, width, iu + 4, iv + 4);
  const Weights8 w = SpreadWeights(fx, fy);
  InterpolateRows<1>(Join(lo.p00, hi.p00), Join(lo.p10, hi.p10), Join(lo.p01, hi.p01),
                     Join(lo.p11, hi.p11), w.xLo, w.xHi, {w.yLo}, {w.yHi}, {out});
}

// Each group of eight reads nine pixels of the row and the nine below it, as the eight from its
// first column and the eight from the next, and permutes them into the samples' neighbours; the
// rows' weights are spread once.
struct WideRowForm {
  template <int kRows>
  static int Rows(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* fx,
                  int32_t iv, const int32_t (&fy)[kRows], int32_t count,
                  uint32_t* const (&out)[kRows]) {
    const uint32_t* row = pixels + static_cast<int64_t>(iv) * width;
    const auto load = [](const void* p) {
      return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    };
    // Each pixel's weight byte into the four 16-bit lanes of its channels.
    const __m256i spreadLo =
        _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0,
                         -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m256i spreadHi =
        _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8, -1,
                         8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    __m256i wy[kRows];
    for (int r = 0; r < kRows; ++r) wy[r] = _mm256_set1_epi16(static_cast<int16_t>(fy[r]));
    int32_t i = 0;
#pragma GCC unroll 2
    for (; i + 8 <= count; i += 8) {
      const int32_t first = iu[i];
      const int32_t span = iu[i + 7] - first;
      if (span < 0 || span >= 8 || first + 8 >= width) break;
      const __m256i offsets = _mm256_sub_epi32(load(iu + i), _mm256_set1_epi32(first));
      const auto at = [offsets](__m256i pixels8) {
        return _mm256_permutevar8x32_epi32(pixels8, offsets);
      };
      const __m256i fx32 = load(fx + i);
      uint32_t* groupOut[kRows];
      for (int r = 0; r < kRows; ++r) groupOut[r] = out[r] + i;
      const uint32_t* top = row + first;
      InterpolateRows<kRows>(at(load(top)), at(load(top + 1)), at(load(top + width)),
                             at(load(top + width + 1)), _mm256_shuffle_epi8(fx32, spreadLo),
                             _mm256_shuffle_epi8(fx32, spreadHi), wy, wy, groupOut);
    }
    return i;
  }
};

}  // namespace
}  // namespace sf
