// The smooth samples' rule for transparent neighbours on SSE2, shared by the row forms and the
// four-at-a-time samples of turned draws.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace sf {

inline __m128i SelectLanes(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// For four samples whose neighbours p00, p10, p01 and p11 are the 32-bit lanes of p0..p3: each
// transparent neighbour takes the colour of the first opaque one (in that order), so that no dark
// fringe creeps in from it; a sample whose four neighbours are all transparent gets four zero
// neighbours, and so is 0. Selected without a branch, as holes in a sprite come and go
// unpredictably.
inline void TakeOpaqueColours(__m128i& p0, __m128i& p1, __m128i& p2, __m128i& p3) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000));
  const __m128i z0 = _mm_cmpeq_epi32(_mm_and_si128(p0, alphas), zero);
  const __m128i z1 = _mm_cmpeq_epi32(_mm_and_si128(p1, alphas), zero);
  const __m128i z2 = _mm_cmpeq_epi32(_mm_and_si128(p2, alphas), zero);
  const __m128i z3 = _mm_cmpeq_epi32(_mm_and_si128(p3, alphas), zero);
  const __m128i allTransparent = _mm_and_si128(_mm_and_si128(z0, z1), _mm_and_si128(z2, z3));
  __m128i first = SelectLanes(z2, p3, p2);
  first = SelectLanes(z1, first, p1);
  first = SelectLanes(z0, first, p0);
  // All four transparent: every neighbour takes this colour, 0.
  const __m128i colour =
      _mm_andnot_si128(allTransparent, _mm_and_si128(first, _mm_set1_epi32(0x00FFFFFF)));
  p0 = SelectLanes(z0, colour, p0);
  p1 = SelectLanes(z1, colour, p1);
  p2 = SelectLanes(z2, colour, p2);
  p3 = SelectLanes(z3, colour, p3);
}

}  // namespace sf

#endif
