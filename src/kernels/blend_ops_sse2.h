// The SSE2 operation set of the vector blend rows, for the files of the baseline instruction set
// that blend: the rows themselves and the smooth rows that blend as they sample. Inside the
// anonymous namespace, as blend_vector_rows.h is, so that code built for a wider set never stands
// in for it.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace sf {
namespace {

struct Sse2Ops {
  using Reg = __m128i;
  static constexpr int kPrefetchBytes = 0;  // the hardware prefetch keeps up
  static constexpr int kPixels = 4;
  static constexpr int kAllLanes = 0xFFFF;
  static Reg Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static void Store(uint8_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
  // The first n pixels (n 1 to 3): a pair and a single; the other lanes load as 0 and are not
  // stored.
  static Reg LoadPartial(const uint8_t* p, int n) {
    Reg v = n >= 2 ? _mm_loadl_epi64(reinterpret_cast<const Reg*>(p)) : _mm_setzero_si128();
    if (n & 1) {
      int32_t last;
      std::memcpy(&last, p + (n - 1) * 4, 4);
      const Reg single = _mm_cvtsi32_si128(last);
      v = n >= 2 ? _mm_unpacklo_epi64(v, single) : single;
    }
    return v;
  }
  static void StorePartial(uint8_t* p, Reg v, int n) {
    if (n >= 2) _mm_storel_epi64(reinterpret_cast<Reg*>(p), v);
    if (n & 1) {
      const int32_t last = _mm_cvtsi128_si32(n >= 2 ? _mm_srli_si128(v, 8) : v);
      std::memcpy(p + (n - 1) * 4, &last, 4);
    }
  }
  // Four bytes widened to the four 32-bit lanes.
  static Reg LoadBytes32(const uint8_t* p) {
    uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    const Reg zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero),
                              zero);
  }
  // Four weight bytes as weight factors (see WeightFactors).
  static Reg ByteWeightFactors(const uint8_t* p) { return WeightFactors<0>(LoadBytes32(p)); }
  static Reg Zero() { return _mm_setzero_si128(); }
  static Reg Set16(int16_t v) { return _mm_set1_epi16(v); }
  static Reg Set32(int32_t v) { return _mm_set1_epi32(v); }
  static Reg Set64(int64_t v) { return _mm_set1_epi64x(v); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
  static Reg Add8(Reg a, Reg b) { return _mm_add_epi8(a, b); }
  static Reg Sub8(Reg a, Reg b) { return _mm_sub_epi8(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Min16(Reg a, Reg b) { return _mm_min_epi16(a, b); }
  static Reg AddSatU16(Reg a, Reg b) { return _mm_adds_epu16(a, b); }
  static Reg SubSatU16(Reg a, Reg b) { return _mm_subs_epu16(a, b); }
  static Reg AddSatU8(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
  static Reg SubSatU8(Reg a, Reg b) { return _mm_subs_epu8(a, b); }
  static Reg MaxU8(Reg a, Reg b) { return _mm_max_epu8(a, b); }
  static Reg CmpEq8(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
  static Reg CmpEq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  static int MoveMask8(Reg a) { return _mm_movemask_epi8(a); }
  // True when a & mask is 0 in every bit.
  static bool AllZeroIn(Reg a, Reg mask) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(a, mask), _mm_setzero_si128())) ==
           kAllLanes;
  }
  // The factors of the in-place multiply (see MulColourWeights): shifts make (c << 8) | 1 in
  // two steps, so the colour bytes take that form and the weights w * 257.
  static constexpr uint16_t WeightFactor(int w) { return static_cast<uint16_t>(w * 257); }
  // Byte kByte of each 32-bit lane as a weight factor in both of its 16-bit lanes; byte 0 only
  // where the lane's upper bytes are 0.
  template <int kByte>
  static Reg WeightFactors(Reg a) {
    static_assert(kByte == 0 || kByte == 3);
    if constexpr (kByte == 3) {
      // The alpha byte into both 16-bit lanes by a word shuffle, then times 257.
      const Reg high = _mm_srli_epi16(a, 8);
      constexpr int kOddWords = _MM_SHUFFLE(3, 3, 1, 1);
      const Reg spread = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, kOddWords), kOddWords);
      return _mm_mullo_epi16(spread, _mm_set1_epi16(257));
    } else {
      const Reg twice = _mm_or_si128(a, _mm_slli_epi32(a, 8));
      return _mm_or_si128(twice, _mm_slli_epi32(twice, 16));
    }
  }
  // The alpha bytes of two vectors as WeightFactors<3> gives them: packed into one vector's
  // words, multiplied once and spread back.
  static void AlphaWeightFactorPairs(Reg a, Reg b, Reg& weightsA, Reg& weightsB) {
    const Reg alphas = _mm_mullo_epi16(
        _mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24)), _mm_set1_epi16(257));
    weightsA = _mm_unpacklo_epi16(alphas, alphas);
    weightsB = _mm_unpackhi_epi16(alphas, alphas);
  }
  // The colour factor of each even byte in its 16-bit lane.
  static Reg EvenFactors(Reg c) { return _mm_or_si128(_mm_slli_epi16(c, 8), _mm_set1_epi16(1)); }
  // The colour factor of byte 1 of each 32-bit lane in its low 16-bit lane; the high lane 0.
  static Reg OddFactors(Reg c) {
    return _mm_or_si128(_mm_and_si128(c, _mm_set1_epi32(0xFF00)), _mm_set1_epi32(1));
  }
  // a where mask's bytes are set, b elsewhere (mask bytes are 0 or 0xFF).
  static Reg Select(Reg mask, Reg a, Reg b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  // The low byte of each 16-bit lane from `low` (whose high bytes are 0), the high byte from
  // `high`.
  static Reg MergeHighBytes(Reg low, Reg high) {
    return _mm_or_si128(low, _mm_and_si128(high, _mm_set1_epi16(static_cast<int16_t>(0xFF00))));
  }
  static Reg UnpackLo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
  static Reg UnpackHi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
  static Reg PackUs16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
  static Reg MulLo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg MulHiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
  template <int kBits>
  static Reg SrlI16(Reg a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Reg SraI16(Reg a) {
    return _mm_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Reg SrlI32(Reg a) {
    return _mm_srli_epi32(a, kBits);
  }
};

}  // namespace
}  // namespace sf

#endif
