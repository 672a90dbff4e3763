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

}  // namespace
}  // namespace sf
