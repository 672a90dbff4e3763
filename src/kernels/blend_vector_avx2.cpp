// The AVX2 operation set of the vector normal-mode rows. Only this file is built for AVX2, and
// it runs only where the processor reports AVX2.
#include "kernels/blend_vector.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "kernels/blend_pair_rows.h"

namespace sf {
namespace {

struct Avx2Ops {
  using Reg = __m256i;
  static constexpr int kPrefetchBytes = 0;  // the hardware prefetch keeps up
  static constexpr int kPixels = 8;
  static constexpr int kAllLanes = -1;
  static Reg Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void Store(uint8_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
  // The first n pixels (n below 8); the other lanes load as 0 and are not stored.
  static Reg FirstLanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static Reg LoadPartial(const uint8_t* p, int n) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstLanes(n));
  }
  static void StorePartial(uint8_t* p, Reg v, int n) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstLanes(n), v);
  }
  // Eight bytes widened to the eight 32-bit lanes.
  static Reg LoadBytes32(const uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  // Eight weight bytes as weight factors (see WeightFactors) in one shuffle: each 128-bit lane
  // picks its four pixels' bytes from its own copy of all eight.
  static Reg ByteWeightFactors(const uint8_t* p) {
    const Reg bytes = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    const Reg index = _mm256_setr_epi32(static_cast<int>(0x00800080), static_cast<int>(0x01800180),
                                        static_cast<int>(0x02800280), static_cast<int>(0x03800380),
                                        static_cast<int>(0x04800480), static_cast<int>(0x05800580),
                                        static_cast<int>(0x06800680), static_cast<int>(0x07800780));
    return _mm256_or_si256(_mm256_shuffle_epi8(bytes, index), _mm256_set1_epi16(1));
  }
  static Reg Zero() { return _mm256_setzero_si256(); }
  static Reg Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static Reg Set32(int32_t v) { return _mm256_set1_epi32(v); }
  static Reg Set64(int64_t v) { return _mm256_set1_epi64x(v); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg Add8(Reg a, Reg b) { return _mm256_add_epi8(a, b); }
  static Reg Sub8(Reg a, Reg b) { return _mm256_sub_epi8(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Min16(Reg a, Reg b) { return _mm256_min_epi16(a, b); }
  static Reg AddSatU16(Reg a, Reg b) { return _mm256_adds_epu16(a, b); }
  static Reg SubSatU16(Reg a, Reg b) { return _mm256_subs_epu16(a, b); }
  static Reg AddSatU8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  static Reg SubSatU8(Reg a, Reg b) { return _mm256_subs_epu8(a, b); }
  static Reg MaxU8(Reg a, Reg b) { return _mm256_max_epu8(a, b); }
  static Reg CmpEq8(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
  static Reg CmpEq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  static int MoveMask8(Reg a) { return _mm256_movemask_epi8(a); }
  // True when a & mask is 0 in every bit.
  static bool AllZeroIn(Reg a, Reg mask) { return _mm256_testz_si256(a, mask) != 0; }
  // The factors of the in-place multiply (see MulColourWeights): byte shuffles make c * 257 in
  // one step, so the colour bytes take that form and the weights (w << 8) | 1.
  static constexpr uint16_t WeightFactor(int w) { return static_cast<uint16_t>(w << 8 | 1); }
  // Byte kByte of each 32-bit lane as a weight factor in both of its 16-bit lanes.
  template <int kByte>
  static Reg WeightFactors(Reg a) {
    static_assert(kByte >= 0 && kByte < 4);
    constexpr char z = -128, b0 = kByte, b1 = kByte + 4, b2 = kByte + 8, b3 = kByte + 12;
    const Reg index = _mm256_setr_epi8(z, b0, z, b0, z, b1, z, b1, z, b2, z, b2, z, b3, z, b3, z,
                                       b0, z, b0, z, b1, z, b1, z, b2, z, b2, z, b3, z, b3);
    return _mm256_or_si256(_mm256_shuffle_epi8(a, index), _mm256_set1_epi16(1));
  }
  // The colour factor of each even byte in its 16-bit lane.
  static Reg EvenFactors(Reg c) {
    const Reg index = _mm256_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 0, 0,
                                       2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14);
    return _mm256_shuffle_epi8(c, index);
  }
  // The colour factor of byte 1 of each 32-bit lane in its low 16-bit lane; the high lane 0.
  static Reg OddFactors(Reg c) {
    constexpr char z = -128;
    const Reg index = _mm256_setr_epi8(1, 1, z, z, 5, 5, z, z, 9, 9, z, z, 13, 13, z, z, 1, 1, z, z,
                                       5, 5, z, z, 9, 9, z, z, 13, 13, z, z);
    return _mm256_shuffle_epi8(c, index);
  }
  // a where mask's bytes are set, b elsewhere (mask bytes are 0 or 0xFF).
  static Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }
  // The low byte of each 16-bit lane from `low`, the high byte from `high`.
  static Reg MergeHighBytes(Reg low, Reg high) {
    return _mm256_blendv_epi8(low, high, _mm256_set1_epi16(static_cast<int16_t>(0xFF00)));
  }
  static Reg UnpackLo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
  static Reg UnpackHi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
  static Reg PackUs16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
  static Reg MulLo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg MulHiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
  template <int kBits>
  static Reg SrlI16(Reg a) {
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Reg SraI16(Reg a) {
    return _mm256_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Reg SrlI32(Reg a) {
    return _mm256_srli_epi32(a, kBits);
  }
};

}  // namespace

NormalVectorRows Avx2NormalRows() { return MakeNormalRows<Avx2Ops>(); }

EffectVectorRows Avx2EffectRows() { return MakeEffectRows<Avx2Ops>(); }

const BlendVectorRowSet* Avx2BlendRows() {
  static constexpr BlendVectorRowSet kRows = MakeBlendRowSet<Avx2Ops>();
  return &kRows;
}

PairBlendRows Avx2PairRows() { return MakePairRows<Avx2Ops>(); }

}  // namespace sf

#else

namespace sf {
NormalVectorRows Avx2NormalRows() { return {}; }
EffectVectorRows Avx2EffectRows() { return {}; }

const BlendVectorRowSet* Avx2BlendRows() { return nullptr; }
PairBlendRows Avx2PairRows() { return {nullptr, nullptr}; }
}  // namespace sf

#endif
