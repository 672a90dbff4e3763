// The normal-mode blend on whole vectors, written once over an operation set (SSE2 or AVX2).
// Included only by the file of each instruction set; the anonymous namespace keeps each file's
// instances its own, so code built for AVX2 never stands in for the baseline.
#pragma once

#include <cstdint>
#include <utility>

#include "kernels/blend_vector.h"

namespace sf {
namespace {

// Per byte: trunc(x * w / 255), x and w being 0..255. The product is formed in 16-bit lanes and
// divided by 255 exactly as (t * 0x8081) >> 23 (exact for t <= 65535).
template <typename V>
inline typename V::Reg MulBytes255(typename V::Reg x, typename V::Reg w) {
  using Reg = typename V::Reg;
  const Reg zero = V::Zero();
  const Reg k8081 = V::Set16(static_cast<int16_t>(0x8081));
  const Reg lo = V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(V::UnpackLo8(x, zero), V::UnpackLo8(w, zero)), k8081));
  const Reg hi = V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(V::UnpackHi8(x, zero), V::UnpackHi8(w, zero)), k8081));
  return V::PackUs16(lo, hi);
}

// Per 32-bit lane: trunc(a * b / 255), a and b being 0..255 (the upper 16 bits stay 0).
template <typename V>
inline typename V::Reg MulLanes255(typename V::Reg a, typename V::Reg b) {
  return V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(a, b), V::Set16(static_cast<int16_t>(0x8081))));
}

// Per colour byte: trunc(c * a / 255), a being the weight of the byte's pixel, given as
// (a << 8) | 1 in both 16-bit lanes of its 32-bit lane; the alpha byte gives 0. For c and a in
// 0..255 the high byte of the 16-bit high half of (c * 257) * ((a << 8) | 1) is exactly
// trunc(c * a / 255), so the even and odd bytes are weighed where they lie, one multiply each,
// without widening to 16 bits and packing back.
template <typename V>
inline typename V::Reg MulColourWeight(typename V::Reg c, typename V::Reg weightWords) {
  const typename V::Reg even =
      V::template SrlI16<8>(V::MulHiU16(V::DoubleEvenBytes(c), weightWords));
  return V::MergeHighBytes(even, V::MulHiU16(V::DoubleByte1(c), weightWords));
}

// Per byte: d + trunc(w * (s - d) / 255), w being the weight of that byte's lane. The distance
// |s - d| is weighted unsigned and added or taken away by the sign, which truncates toward zero
// as the signed lookup rows do.
template <typename V>
inline typename V::Reg BlendBytes(typename V::Reg s, typename V::Reg d, typename V::Reg w) {
  using Reg = typename V::Reg;
  const Reg distance = V::Or(V::SubSatU8(s, d), V::SubSatU8(d, s));
  const Reg down = V::CmpEq8(V::MaxU8(s, d), d);  // all ones where s <= d
  const Reg q = MulBytes255<V>(distance, w);
  return V::Add8(d, V::Sub8(V::Xor(q, down), down));  // d + q, or d - q where s <= d
}

// The weight of each pixel's 32-bit lane (0..255) put into its blue, green and red bytes; the
// alpha byte weighs 0.
template <typename V>
inline typename V::Reg SpreadWeight(typename V::Reg a) {
  return V::Or(V::Or(a, V::template SllI32<8>(a)), V::template SllI32<16>(a));
}

template <typename V>
int NormalRowSrcAlpha(const uint8_t* src, uint8_t* dst, int cols, int) {
  using Reg = typename V::Reg;
  const Reg alphaBytes = V::Set32(static_cast<int32_t>(0xFF000000));
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    const Reg s = V::Load(src + i * 4);
    const Reg sa = V::template SrlI32<24>(s);
    if (V::MoveMask8(V::CmpEq32(sa, V::Zero())) == V::kAllLanes) continue;
    const Reg opaque = V::CmpEq32(sa, V::Set32(255));
    if (V::MoveMask8(opaque) == V::kAllLanes) {
      V::Store(dst + i * 4, s);
      continue;
    }
    // Colour lanes weigh sa; the alpha lane weighs 255 where sa is 255 (the pixel is copied
    // whole) and 0 elsewhere (the destination keeps its alpha).
    const Reg w = V::Or(SpreadWeight<V>(sa), V::And(opaque, alphaBytes));
    const Reg d = V::Load(dst + i * 4);
    V::Store(dst + i * 4, BlendBytes<V>(s, d, w));
  }
  return i;
}

template <typename V>
int NormalRowConstAlpha(const uint8_t* src, uint8_t* dst, int cols, int alpha) {
  using Reg = typename V::Reg;
  const Reg w = V::Set32(alpha * 0x010101);
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    const Reg d = V::Load(dst + i * 4);
    V::Store(dst + i * 4, BlendBytes<V>(V::Load(src + i * 4), d, w));
  }
  return i;
}

// Stores the word into the leading whole vectors of a row.
template <typename V>
int FillRowWord(uint8_t* dst, int cols, uint32_t word) {
  const typename V::Reg w = V::Set32(static_cast<int32_t>(word));
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) V::Store(dst + i * 4, w);
  return i;
}

// The weight of each byte of a row's vector: the colour lanes weigh `alpha`, or the source alpha
// (times `alpha` / 255 with kConstAlpha), and the alpha lane 0 so that it keeps the destination.
template <typename V, bool kSrcAlpha, bool kConstAlpha>
inline typename V::Reg ColourWeights(typename V::Reg s, int alpha) {
  using Reg = typename V::Reg;
  if constexpr (!kSrcAlpha) {
    return V::Set32((kConstAlpha ? alpha : 255) * 0x010101);
  } else {
    Reg sa = V::template SrlI32<24>(s);
    if constexpr (kConstAlpha) sa = MulLanes255<V>(sa, V::Set32(alpha));
    return SpreadWeight<V>(sa);
  }
}

// trunc(k * x / 255) for signed 16-bit x in -255..255 and k in 0..255 per lane: the magnitude is
// weighted unsigned and divided as (t * 0x8081) >> 23, then the sign is put back.
template <typename V>
inline typename V::Reg MulSigned255(typename V::Reg x, typename V::Reg k) {
  using Reg = typename V::Reg;
  const Reg neg = V::template SraI16<15>(x);
  const Reg magnitude = V::Sub16(V::Xor(x, neg), neg);
  const Reg q = V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(magnitude, k), V::Set16(static_cast<int16_t>(0x8081))));
  return V::Sub16(V::Xor(q, neg), neg);
}

// Per 16-bit lane of bytes c: MixToward(c, 255 - c, reverse) = (255 - c) + trunc(k * (2c - 255)
// / 255) with k = 255 - reverse.
template <typename V>
inline typename V::Reg ReverseLanes(typename V::Reg c, typename V::Reg k) {
  const typename V::Reg k255 = V::Set16(255);
  return V::Add16(V::Sub16(k255, c), MulSigned255<V>(V::Sub16(V::Add16(c, c), k255), k));
}

// Per 16-bit lane: the screen of destination d with x = source + tone (-255..510). The row of x
// is 255 - min(|x|, 255); toward 255 (x >= 0) the distance 255 - d is weighted, below 0 d itself.
template <typename V>
inline typename V::Reg ScreenToneLanes(typename V::Reg s, typename V::Reg d, typename V::Reg tone) {
  using Reg = typename V::Reg;
  const Reg k255 = V::Set16(255);
  const Reg x = V::Add16(s, tone);
  const Reg neg = V::template SraI16<15>(x);
  const Reg upper = V::AndNot(neg, k255);  // 255 where x >= 0, else 0
  const Reg row = V::Sub16(k255, V::Min16(V::Sub16(V::Xor(x, neg), neg), k255));
  const Reg q = V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(row, V::Xor(d, upper)), V::Set16(static_cast<int16_t>(0x8081))));
  return V::Xor(q, upper);
}

// Mode 4 on whole vectors; `tones` holds the 16-bit tones of B, G, R and 0 for the alpha lane.
template <typename V, bool kSrcAlpha, bool kConstAlpha>
int ScreenToneRow(const uint8_t* src, uint8_t* dst, int cols, int alpha, int64_t tones) {
  using Reg = typename V::Reg;
  const Reg tone = V::Set64(tones);
  const Reg zero = V::Zero();
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    const Reg s = V::Load(src + i * 4);
    const Reg d = V::Load(dst + i * 4);
    const Reg screenLo = ScreenToneLanes<V>(V::UnpackLo8(s, zero), V::UnpackLo8(d, zero), tone);
    const Reg screenHi = ScreenToneLanes<V>(V::UnpackHi8(s, zero), V::UnpackHi8(d, zero), tone);
    const Reg w = ColourWeights<V, kSrcAlpha, kConstAlpha>(s, alpha);
    V::Store(dst + i * 4, BlendBytes<V>(V::PackUs16(screenLo, screenHi), d, w));
  }
  return i;
}

// The reverse filter in place: each colour byte moved toward 255 minus itself by `reverse`, then
// mixed back at `alpha`; the alpha byte is kept.
template <typename V>
int ReverseFilterRow(uint8_t* pixels, int cols, int alpha, int reverse) {
  using Reg = typename V::Reg;
  const Reg k = V::Set16(static_cast<int16_t>(255 - reverse));
  const Reg w = V::Set32(alpha * 0x010101);
  const Reg zero = V::Zero();
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    const Reg c = V::Load(pixels + i * 4);
    const Reg f = V::PackUs16(ReverseLanes<V>(V::UnpackLo8(c, zero), k),
                              ReverseLanes<V>(V::UnpackHi8(c, zero), k));
    V::Store(pixels + i * 4, BlendBytes<V>(f, c, w));
  }
  return i;
}

template <typename V>
EffectVectorRows MakeEffectRows() {
  return {{&ScreenToneRow<V, false, false>, &ScreenToneRow<V, true, false>,
           &ScreenToneRow<V, false, true>, &ScreenToneRow<V, true, true>},
          &ReverseFilterRow<V>};
}

// One loop of modes 0 to 2 on whole vectors, built from the stages its effects need: the weight
// (source alpha, constant alpha, pattern), the source colour moved toward the tint and then the
// tone, and the mode's blend. Every stage rounds as the scalar lookup rows do, so the bytes are
// the scalar loop's.
template <typename V, int kMode, bool kMask, bool kSrcAlpha, bool kConstAlpha, bool kTint,
          bool kTone>
int BlendRow(const uint8_t* src, uint8_t* dst, int cols, const uint8_t* maskWeights,
             const BlendVectorParams& params) {
  using Reg = typename V::Reg;
  // Only the masked plain loop stores whole pixels, alpha byte included, at full weight (the
  // unmasked one with source alpha alone has a row of its own).
  constexpr bool kCopiesOpaque =
      kMode == 0 && !kConstAlpha && !kTint && !kTone && (kMask ? !kSrcAlpha : kSrcAlpha);
  // Weight 255 in every lane: the colour goes in as it is.
  constexpr bool kFullWeight = !kSrcAlpha && !kConstAlpha && !kMask;
  const Reg constAlpha = V::Set32(kConstAlpha ? params.alpha : 255);
  const Reg tintColour = V::Set32(static_cast<int32_t>(params.tintColour));
  const Reg tintWeight = V::Set32(static_cast<int32_t>(params.tintWeight));
  const Reg toneTarget = V::Set32(static_cast<int32_t>(params.toneTarget));
  const Reg toneWeight = V::Set32(static_cast<int32_t>(params.toneWeight));
  const Reg colourBytes = V::Set32(0x00FFFFFF);
  const Reg alphaByte = V::Set32(static_cast<int32_t>(0xFF000000));
  const Reg opaque = V::Set32(255);
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    const Reg s = V::Load(src + i * 4);
    Reg a = constAlpha;
    if constexpr (kSrcAlpha) {
      a = V::template SrlI32<24>(s);
      if constexpr (kConstAlpha) a = MulLanes255<V>(a, constAlpha);
    }
    if constexpr (kMask) {
      const Reg m = V::LoadBytes32(maskWeights + i);
      a = (kSrcAlpha || kConstAlpha) ? MulLanes255<V>(m, a) : m;
    }
    // Source alpha alone is read from the pixels' alpha bytes where they lie.
    constexpr bool kAlphaInPlace = kSrcAlpha && !kConstAlpha && !kMask;
    // Vectors of weight 0 are stepped over. Modes 1 and 2 add or take away 0 there anyway, and
    // the test costs more than it saves on sprites whose alpha varies, so there only a pattern's
    // weights (whose blank areas are wide) are tested.
    if constexpr (kMode == 0 ? kSrcAlpha || kMask : kMask) {
      if (kAlphaInPlace ? V::AllZeroIn(s, alphaByte) : V::AllZeroIn(a, a)) continue;
    }
    Reg w = SpreadWeight<V>(a);
    if constexpr (kCopiesOpaque) {
      const Reg whole = V::CmpEq32(a, opaque);
      if (V::MoveMask8(whole) == V::kAllLanes) {
        V::Store(dst + i * 4, s);
        continue;
      }
      w = V::Or(w, V::AndNot(colourBytes, whole));  // alpha lane 255 where copied whole
    }
    Reg c = s;
    if constexpr (kTint) c = BlendBytes<V>(c, tintColour, tintWeight);
    // Each tone target is 0 or 255: toward 255, c + trunc(w * (255 - c) / 255) read backwards.
    if constexpr (kTone) c = V::Xor(toneTarget, MulBytes255<V>(V::Xor(c, toneTarget), toneWeight));
    const Reg d = V::Load(dst + i * 4);
    if constexpr (kMode == 0) {
      V::Store(dst + i * 4, BlendBytes<V>(c, d, w));
    } else {
      Reg q = V::And(c, colourBytes);
      if constexpr (!kFullWeight) {
        q = MulColourWeight<V>(
            c, kAlphaInPlace ? V::template WeightWords<3>(s) : V::template WeightWords<0>(a));
      }
      V::Store(dst + i * 4, kMode == 1 ? V::AddSatU8(d, q) : V::SubSatU8(d, q));
    }
  }
  return i;
}

// The row of loop `kIndex` (bits: 1 source alpha, 2 constant alpha, 4 tint, 8 tone); none for
// the plain copy of mode 0, which moves whole rows.
template <typename V, int kMode, bool kMask, int kIndex>
constexpr BlendVectorRowFn CombinedRow() {
  if constexpr (kMode == 0 && !kMask && kIndex == 0) {
    return nullptr;
  } else {
    return &BlendRow<V, kMode, kMask, (kIndex & 1) != 0, (kIndex & 2) != 0, (kIndex & 4) != 0,
                     (kIndex & 8) != 0>;
  }
}

// Per 16-bit lane of pattern bytes m: min(max(m * multiplier + add - sub, 0), 255), each step
// saturating so that no lane wraps.
template <typename V>
inline typename V::Reg MaskWeightLanes(typename V::Reg m, typename V::Reg multiplier,
                                       typename V::Reg add, typename V::Reg sub) {
  const typename V::Reg r = V::SubSatU16(V::AddSatU16(V::MulLo16(m, multiplier), add), sub);
  return V::Sub16(r, V::SubSatU16(r, V::Set16(255)));  // min(r, 255)
}

template <typename V>
int MaskWeightRow(const uint8_t* pattern, uint8_t* weights, int count,
                  const MaskWeightParams& params) {
  using Reg = typename V::Reg;
  constexpr int kBytes = V::kPixels * 4;
  const Reg invert = V::Set32(static_cast<int32_t>(params.invert * 0x01010101u));
  const Reg multiplier = V::Set16(static_cast<int16_t>(params.multiplier));
  const Reg add = V::Set16(static_cast<int16_t>(params.add));
  const Reg sub = V::Set16(static_cast<int16_t>(params.sub));
  const Reg zero = V::Zero();
  int i = 0;
  for (; i + kBytes <= count; i += kBytes) {
    const Reg m = V::Xor(V::Load(pattern + i), invert);
    V::Store(weights + i,
             V::PackUs16(MaskWeightLanes<V>(V::UnpackLo8(m, zero), multiplier, add, sub),
                         MaskWeightLanes<V>(V::UnpackHi8(m, zero), multiplier, add, sub)));
  }
  return i;
}

template <typename V, int... kIndex>
constexpr BlendVectorRowSet MakeBlendRowSet(std::integer_sequence<int, kIndex...>) {
  return {{{{CombinedRow<V, 0, false, kIndex>()...}, {CombinedRow<V, 0, true, kIndex>()...}},
           {{CombinedRow<V, 1, false, kIndex>()...}, {CombinedRow<V, 1, true, kIndex>()...}},
           {{CombinedRow<V, 2, false, kIndex>()...}, {CombinedRow<V, 2, true, kIndex>()...}}},
          &MaskWeightRow<V>};
}

template <typename V>
constexpr BlendVectorRowSet MakeBlendRowSet() {
  return MakeBlendRowSet<V>(std::make_integer_sequence<int, kBlendVectorIndexCount>{});
}

}  // namespace
}  // namespace sf
