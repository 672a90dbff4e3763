// The normal-mode blend on whole vectors, written once over an operation set (SSE2 or AVX2).
// Included only by the file of each instruction set; the anonymous namespace keeps each file's
// instances its own, so code built for AVX2 never stands in for the baseline.
#pragma once

#include <cstdint>

namespace sf {
namespace {

// Per byte: d + trunc(w * (s - d) / 255), w being the weight of that byte's lane. The distance
// |s - d| is weighted unsigned in 16-bit lanes, divided by 255 exactly as (t * 0x8081) >> 23
// (exact for t <= 65535), and added or taken away by the sign.
template <typename V>
inline typename V::Reg BlendBytes(typename V::Reg s, typename V::Reg d, typename V::Reg w) {
  using Reg = typename V::Reg;
  const Reg distance = V::Or(V::SubSatU8(s, d), V::SubSatU8(d, s));
  const Reg down = V::CmpEq8(V::MaxU8(s, d), d);  // all ones where s <= d
  const Reg zero = V::Zero();
  const Reg k8081 = V::Set16(static_cast<int16_t>(0x8081));
  const Reg lo = V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(V::UnpackLo8(distance, zero), V::UnpackLo8(w, zero)), k8081));
  const Reg hi = V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(V::UnpackHi8(distance, zero), V::UnpackHi8(w, zero)), k8081));
  const Reg q = V::PackUs16(lo, hi);
  return V::Add8(d, V::Sub8(V::Xor(q, down), down));  // d + q, or d - q where s <= d
}

template <typename V>
int NormalRowSrcAlpha(const uint8_t* src, uint8_t* dst, int cols, int) {
  using Reg = typename V::Reg;
  const Reg colourBytes = V::Set32(0x00FFFFFF);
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
    const Reg spread = V::Or(sa, V::template SllI32<8>(sa));
    const Reg w = V::Or(V::And(V::Or(spread, V::template SllI32<16>(spread)), colourBytes),
                        V::And(opaque, alphaBytes));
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
    if constexpr (kConstAlpha) {
      // trunc(sa * alpha / 255) in the low 16-bit lane of each pixel; the high lane stays 0.
      sa = V::template SrlI16<7>(
          V::MulHiU16(V::MulLo16(sa, V::Set32(alpha)), V::Set16(static_cast<int16_t>(0x8081))));
    }
    const Reg spread = V::Or(sa, V::template SllI32<8>(sa));
    return V::Or(spread, V::template SllI32<16>(sa));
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

}  // namespace
}  // namespace sf
