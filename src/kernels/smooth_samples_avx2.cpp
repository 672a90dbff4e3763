// The AVX2 form of the smooth samples. Only this file is built for AVX2, and it runs only where
// the processor reports AVX2. Every operation stays within its 128-bit half, so each half does
// for four pixels what the SSE2 form does.
#include "kernels/smooth_samples.h"

#if defined(__AVX2__)
#include <immintrin.h>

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

void SmoothSamples8(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* iv,
                    const int32_t* fx, const int32_t* fy, uint32_t* out) {
  const FourPairs lo = LoadFourPairs(pixels, width, iu, iv);
  const FourPairs hi = LoadFourPairs(pixels, width, iu + 4, iv + 4);
  __m256i p0 = Join(lo.p00, hi.p00), p1 = Join(lo.p10, hi.p10);
  __m256i p2 = Join(lo.p01, hi.p01), p3 = Join(lo.p11, hi.p11);
  const __m256i zero = _mm256_setzero_si256();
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

  // Weights as 16-bit lanes, each pixel's four channels alike, in the order the byte unpacking
  // below widens the pixels: 0, 1 | 4, 5 and 2, 3 | 6, 7.
  const __m256i fx32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx));
  const __m256i fy32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fy));
  const __m256i fx16 = _mm256_packs_epi32(fx32, fx32), fy16 = _mm256_packs_epi32(fy32, fy32);
  const __m256i fxPairs = _mm256_unpacklo_epi16(fx16, fx16);
  const __m256i fyPairs = _mm256_unpacklo_epi16(fy16, fy16);
  const __m256i wxLo = _mm256_unpacklo_epi32(fxPairs, fxPairs);
  const __m256i wxHi = _mm256_unpackhi_epi32(fxPairs, fxPairs);
  const __m256i wyLo = _mm256_unpacklo_epi32(fyPairs, fyPairs);
  const __m256i wyHi = _mm256_unpackhi_epi32(fyPairs, fyPairs);
  const auto half = [zero](__m256i a, __m256i b, __m256i c, __m256i d, __m256i wx, __m256i wy) {
    const __m256i tx = _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), wx), 3);
    const __m256i ty = _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(c, a), wy), 3);
    const __m256i txy = _mm256_srai_epi16(
        _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_add_epi16(d, a), _mm256_add_epi16(b, c)),
                           _mm256_mullo_epi16(wx, wy)),
        6);
    return _mm256_add_epi16(_mm256_add_epi16(a, tx), _mm256_add_epi16(ty, txy));
  };
  const __m256i sumLo =
      half(_mm256_unpacklo_epi8(p0, zero), _mm256_unpacklo_epi8(p1, zero),
           _mm256_unpacklo_epi8(p2, zero), _mm256_unpacklo_epi8(p3, zero), wxLo, wyLo);
  const __m256i sumHi =
      half(_mm256_unpackhi_epi8(p0, zero), _mm256_unpackhi_epi8(p1, zero),
           _mm256_unpackhi_epi8(p2, zero), _mm256_unpackhi_epi8(p3, zero), wxHi, wyHi);
  const __m256i samples = _mm256_packus_epi16(sumLo, sumHi);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_andnot_si256(allTransparent, samples));
}

}  // namespace

SmoothSamples8Fn Avx2SmoothSamples8() { return &SmoothSamples8; }

}  // namespace sf

#else

namespace sf {
SmoothSamples8Fn Avx2SmoothSamples8() { return nullptr; }
}  // namespace sf

#endif
