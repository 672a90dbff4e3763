// The AVX-512 operation set of the vector rows: sixteen pixels a step. Only this file is built
// for AVX-512 (foundation and byte/word instructions), and it runs only where the processor
// reports both.
#include "kernels/blend_vector.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
// GCC 12 takes the deliberately undefined inputs of its own AVX-512 intrinsics for uninitialised
// values once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "kernels/blend_pair_rows.h"

namespace sf {
namespace {

struct Avx512Ops {
  using Reg = __m512i;
  static constexpr int kPrefetchBytes = 1024;  // sixteen steps ahead
  static constexpr int kPixels = 16;
  static constexpr uint64_t kAllLanes = ~uint64_t{0};
  // The high byte of every 16-bit lane.
  static constexpr __mmask64 kHighBytes = 0xAAAAAAAAAAAAAAAAull;
  static Reg Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
  static void Store(uint8_t* p, Reg v) { _mm512_storeu_si512(p, v); }
  // The first n pixels (n below 16); the other lanes load as 0 and are not stored.
  static Reg LoadPartial(const uint8_t* p, int n) {
    return _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << n) - 1), p);
  }
  static void StorePartial(uint8_t* p, Reg v, int n) {
    _mm512_mask_storeu_epi32(p, static_cast<__mmask16>((1u << n) - 1), v);
  }
  // Sixteen bytes widened to the sixteen 32-bit lanes.
  static Reg LoadBytes32(const uint8_t* p) {
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  // Sixteen weight bytes as weight factors (see WeightFactors) in one shuffle: each 128-bit lane
  // picks its four pixels' bytes from its own copy of all sixteen.
  static Reg ByteWeightFactors(const uint8_t* p) {
    const Reg bytes = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const Reg index =
        _mm512_setr_epi32(0x00000000, 0x01000100, 0x02000200, 0x03000300, 0x04000400, 0x05000500,
                          0x06000600, 0x07000700, 0x08000800, 0x09000900, 0x0A000A00, 0x0B000B00,
                          0x0C000C00, 0x0D000D00, 0x0E000E00, 0x0F000F00);
    return _mm512_mask_shuffle_epi8(_mm512_set1_epi16(1), kHighBytes, bytes, index);
  }
  static Reg Zero() { return _mm512_setzero_si512(); }
  static Reg Set16(int16_t v) { return _mm512_set1_epi16(v); }
  static Reg Set32(int32_t v) { return _mm512_set1_epi32(v); }
  static Reg Set64(int64_t v) { return _mm512_set1_epi64(v); }
  static Reg And(Reg a, Reg b) { return _mm512_and_si512(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm512_or_si512(a, b); }
  static Reg Xor(Reg a, Reg b) { return _mm512_xor_si512(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm512_andnot_si512(a, b); }
  static Reg Add8(Reg a, Reg b) { return _mm512_add_epi8(a, b); }
  static Reg Sub8(Reg a, Reg b) { return _mm512_sub_epi8(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm512_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm512_sub_epi16(a, b); }
  static Reg Min16(Reg a, Reg b) { return _mm512_min_epi16(a, b); }
  static Reg AddSatU16(Reg a, Reg b) { return _mm512_adds_epu16(a, b); }
  static Reg SubSatU16(Reg a, Reg b) { return _mm512_subs_epu16(a, b); }
  static Reg AddSatU8(Reg a, Reg b) { return _mm512_adds_epu8(a, b); }
  static Reg SubSatU8(Reg a, Reg b) { return _mm512_subs_epu8(a, b); }
  static Reg MaxU8(Reg a, Reg b) { return _mm512_max_epu8(a, b); }
  // Comparisons give all ones or all zeros per lane, as the narrower sets do.
  static Reg CmpEq8(Reg a, Reg b) { return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(a, b)); }
  static Reg CmpEq32(Reg a, Reg b) {
    return _mm512_maskz_set1_epi32(_mm512_cmpeq_epi32_mask(a, b), -1);
  }
  static uint64_t MoveMask8(Reg a) { return _mm512_movepi8_mask(a); }
  // True when a & mask is 0 in every bit.
  static bool AllZeroIn(Reg a, Reg mask) { return _mm512_test_epi64_mask(a, mask) == 0; }
  // The factors of the in-place multiply (see MulColourWeights), as at AVX2: the colour bytes
  // c * 257, the weights (w << 8) | 1.
  static constexpr uint16_t WeightFactor(int w) { return static_cast<uint16_t>(w << 8 | 1); }
  // Byte kByte of each 32-bit lane as a weight factor in both of its 16-bit lanes: the shuffle
  // writes the high bytes only, over a vector whose low bytes are 1.
  template <int kByte>
  static Reg WeightFactors(Reg a) {
    static_assert(kByte >= 0 && kByte < 4);
    constexpr char b0 = kByte, b1 = kByte + 4, b2 = kByte + 8, b3 = kByte + 12;
    const Reg index = _mm512_broadcast_i32x4(
        _mm_setr_epi8(0, b0, 0, b0, 0, b1, 0, b1, 0, b2, 0, b2, 0, b3, 0, b3));
    return _mm512_mask_shuffle_epi8(_mm512_set1_epi16(1), kHighBytes, a, index);
  }
  // The colour factor of each even byte in its 16-bit lane.
  static Reg EvenFactors(Reg c) {
    const Reg index =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14));
    return _mm512_shuffle_epi8(c, index);
  }
  // The colour factor of byte 1 of each 32-bit lane in its low 16-bit lane; the high lane 0.
  static Reg OddFactors(Reg c) {
    constexpr char z = -128;
    const Reg index =
        _mm512_broadcast_i32x4(_mm_setr_epi8(1, 1, z, z, 5, 5, z, z, 9, 9, z, z, 13, 13, z, z));
    return _mm512_shuffle_epi8(c, index);
  }
  // a where mask's bits are set, b elsewhere.
  static Reg Select(Reg mask, Reg a, Reg b) { return _mm512_ternarylogic_epi32(mask, a, b, 0xCA); }
  // The low byte of each 16-bit lane from `low`, the high byte from `high`.
  static Reg MergeHighBytes(Reg low, Reg high) {
    return _mm512_mask_blend_epi8(kHighBytes, low, high);
  }
  static Reg UnpackLo8(Reg a, Reg b) { return _mm512_unpacklo_epi8(a, b); }
  static Reg UnpackHi8(Reg a, Reg b) { return _mm512_unpackhi_epi8(a, b); }
  static Reg PackUs16(Reg a, Reg b) { return _mm512_packus_epi16(a, b); }
  static Reg MulLo16(Reg a, Reg b) { return _mm512_mullo_epi16(a, b); }
  static Reg MulHiU16(Reg a, Reg b) { return _mm512_mulhi_epu16(a, b); }
  template <int kBits>
  static Reg SrlI16(Reg a) {
    return _mm512_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Reg SraI16(Reg a) {
    return _mm512_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Reg SrlI32(Reg a) {
    return _mm512_srli_epi32(a, kBits);
  }
};

}  // namespace

NormalVectorRows Avx512NormalRows() { return MakeNormalRows<Avx512Ops>(); }

EffectVectorRows Avx512EffectRows() { return MakeEffectRows<Avx512Ops>(); }

const BlendVectorRowSet* Avx512BlendRows() {
  static constexpr BlendVectorRowSet kRows = MakeBlendRowSet<Avx512Ops>();
  return &kRows;
}

PairBlendRows Avx512PairRows() { return MakePairRows<Avx512Ops>(); }

}  // namespace sf

#else

namespace sf {
NormalVectorRows Avx512NormalRows() { return {}; }
EffectVectorRows Avx512EffectRows() { return {}; }

const BlendVectorRowSet* Avx512BlendRows() { return nullptr; }
PairBlendRows Avx512PairRows() { return {nullptr, nullptr}; }
}  // namespace sf

#endif
