// The normal-mode blend on whole vectors, written once over an operation set (SSE2, AVX2 or
// AVX-512). Included only by the file of each instruction set; the anonymous namespace keeps each
// file's instances its own, so code built for a wider set never stands in for the baseline.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "kernels/blend_vector.h"

namespace sf {
namespace {

// Per 32-bit lane: trunc(a * b / 255), a and b being 0..255 (the upper 16 bits stay 0).
template <typename V>
inline typename V::Reg MulLanes255(typename V::Reg a, typename V::Reg b) {
  return V::template SrlI16<7>(
      V::MulHiU16(V::MulLo16(a, b), V::Set16(static_cast<int16_t>(0x8081))));
}

// Per colour byte: trunc(c * w / 255), w being the byte's weight as a weight factor in the
// byte's 16-bit lane: blue and red in evenWeights, green in the low lane of oddWeights. The
// alpha byte gives 0. For c and w in 0..255 the high byte of the 16-bit high half of
// (c * 257) * ((w << 8) | 1), or of ((c << 8) | 1) * (w * 257), is exactly trunc(c * w / 255), so
// the even and odd bytes are weighed where they lie, one multiply each, without widening to 16
// bits and packing back. Each level takes the pair of factors its instructions make cheaper.
template <typename V>
inline typename V::Reg MulColourWeights(typename V::Reg c, typename V::Reg evenWeights,
                                        typename V::Reg oddWeights) {
  const typename V::Reg even = V::template SrlI16<8>(V::MulHiU16(V::EvenFactors(c), evenWeights));
  return V::MergeHighBytes(even, V::MulHiU16(V::OddFactors(c), oddWeights));
}

// The same with one weight per pixel, its factor in both 16-bit lanes of its 32-bit lane.
template <typename V>
inline typename V::Reg MulColourWeight(typename V::Reg c, typename V::Reg weights) {
  return MulColourWeights<V>(c, weights, weights);
}

// The weight w (0..255) of every pixel in the form MulColourWeight reads.
template <typename V>
inline typename V::Reg WeightOf(int w) {
  return V::Set16(static_cast<int16_t>(V::WeightFactor(w)));
}

// Per colour byte: d + trunc(w * (s - d) / 255), w being the pixel's weight as MulColourWeight
// reads it; the alpha byte keeps d's. The distance |s - d| is weighted unsigned and added or
// taken away by the sign, which truncates toward zero as the signed lookup rows do.
template <typename V>
inline typename V::Reg BlendBytes(typename V::Reg s, typename V::Reg d, typename V::Reg weights) {
  using Reg = typename V::Reg;
  const Reg distance = V::Or(V::SubSatU8(s, d), V::SubSatU8(d, s));
  const Reg down = V::CmpEq8(V::MaxU8(s, d), d);  // all ones where s <= d
  const Reg q = MulColourWeight<V>(distance, weights);
  return V::Add8(d, V::Sub8(V::Xor(q, down), down));  // d + q, or d - q where s <= d
}

// Sets whose loads and stores can take the first n (below kPixels) pixels only.
template <typename V>
concept PartialVectorOps = requires(const uint8_t* p, uint8_t* q, typename V::Reg v) {
  V::LoadPartial(p, 1);
  V::StorePartial(q, v, 1);
};

// Sets that spread the source alpha of two vectors into weight factors cheaper than one at a
// time.
template <typename V>
concept PairedWeightOps = requires(typename V::Reg v, typename V::Reg& w) {
  V::AlphaWeightFactorPairs(v, v, w, w);
};

// Pixels of alpha 255 are copied whole; the others keep the destination's alpha. weights are
// the source alphas as WeightFactors<3> gives them.
template <typename V>
inline typename V::Reg SrcAlphaBlend(typename V::Reg s, typename V::Reg d,
                                     typename V::Reg alphaBytes, typename V::Reg weights) {
  const typename V::Reg opaque = V::CmpEq32(V::And(s, alphaBytes), alphaBytes);
  return V::Select(opaque, s, BlendBytes<V>(s, d, weights));
}
template <typename V>
inline typename V::Reg SrcAlphaBlend(typename V::Reg s, typename V::Reg d,
                                     typename V::Reg alphaBytes) {
  return SrcAlphaBlend<V>(s, d, alphaBytes, V::template WeightFactors<3>(s));
}

// Inlined into the area loops below, which then keep their constants across the rows.
template <typename V>
[[gnu::always_inline]] inline int NormalRowSrcAlpha(const uint8_t* src, uint8_t* dst, int cols,
                                                    int) {
  using Reg = typename V::Reg;
  const Reg alphaBytes = V::Set32(static_cast<int32_t>(0xFF000000));
  int i = 0;
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    const Reg s = V::Load(src + i * 4);
    if (V::AllZeroIn(s, alphaBytes)) continue;
    if (V::MoveMask8(V::CmpEq32(V::And(s, alphaBytes), alphaBytes)) == V::kAllLanes) {
      V::Store(dst + i * 4, s);
      continue;
    }
    V::Store(dst + i * 4, SrcAlphaBlend<V>(s, V::Load(dst + i * 4), alphaBytes));
  }
  // Narrow rows, such as those of small glyphs, would spend most of their time in the scalar
  // tail: the last pixels take one partial vector, whose lanes past the row load as 0 (alpha 0,
  // so they do not stop the skip) and are not stored.
  if constexpr (PartialVectorOps<V>) {
    if (i < cols) {
      const int n = cols - i;
      const Reg s = V::LoadPartial(src + i * 4, n);
      if (!V::AllZeroIn(s, alphaBytes)) {
        V::StorePartial(dst + i * 4,
                        SrcAlphaBlend<V>(s, V::LoadPartial(dst + i * 4, n), alphaBytes), n);
      }
      i = cols;
    }
  }
  return i;
}

// Inlined into the area loops below, which then keep their constants across the rows.
template <typename V>
[[gnu::always_inline]] inline int NormalRowConstAlpha(const uint8_t* src, uint8_t* dst, int cols,
                                                      int alpha) {
  using Reg = typename V::Reg;
  const Reg w = WeightOf<V>(alpha);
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

template <int (*kRow)(const uint8_t*, uint8_t*, int, int)>
void NormalArea(const uint8_t* src, int64_t srcStride, uint8_t* dst, int64_t dstStride, int cols,
                int rows, int alpha, RowTailFn tail) {
  for (int y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
    const int done = kRow(src, dst, cols, alpha);
    if (done < cols) tail(src, dst, done, cols);
  }
}

template <typename V>
NormalVectorRows MakeNormalRows() {
  return {&NormalRowSrcAlpha<V>, &NormalRowConstAlpha<V>, &FillRowWord<V>,
          &NormalArea<&NormalRowSrcAlpha<V>>, &NormalArea<&NormalRowConstAlpha<V>>};
}

// The weight of each pixel of a row's vector as MulColourWeight reads it: `alpha`, or the source
// alpha (times `alpha` / 255 with kConstAlpha).
template <typename V, bool kSrcAlpha, bool kConstAlpha>
inline typename V::Reg ColourWeights(typename V::Reg s, int alpha) {
  if constexpr (!kSrcAlpha) {
    return WeightOf<V>(kConstAlpha ? alpha : 255);
  } else if constexpr (!kConstAlpha) {
    return V::template WeightFactors<3>(s);
  } else {
    return V::template WeightFactors<0>(MulLanes255<V>(V::template SrlI32<24>(s), V::Set32(alpha)));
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
  const Reg w = WeightOf<V>(alpha);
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

// The stages of the combined rows that do not depend on the destination: the weight (source
// alpha, constant alpha) and the source colour moved toward the tint and then the tone. Every
// stage rounds as the scalar lookup rows do.
template <typename V, bool kSrcAlpha, bool kConstAlpha, bool kTint, bool kTone>
struct SourceStages {
  using Reg = typename V::Reg;
  explicit SourceStages(const BlendVectorParams& params)
      : constAlpha(V::Set32(kConstAlpha ? params.alpha : 255)),
        tintColour(V::Set32(static_cast<int32_t>(params.tintColour))),
        tintWeight(WeightOf<V>(static_cast<int>(params.tintWeight & 0xFF))),
        toneTarget(V::Set32(static_cast<int32_t>(params.toneTarget))),
        toneEvenWeights(
            V::Set32(static_cast<int32_t>(ToneFactor(params, 0) | ToneFactor(params, 16) << 16))),
        toneOddWeights(V::Set32(static_cast<int32_t>(ToneFactor(params, 8)))) {}

  // The tone's weight of the channel at bit `shift` as MulColourWeights reads it.
  static uint32_t ToneFactor(const BlendVectorParams& params, int shift) {
    return V::WeightFactor(static_cast<int>(params.toneWeight >> shift & 0xFF));
  }
  // Each pixel's weight (0..255) in its 32-bit lane, before any pattern weight.
  Reg Alpha(Reg s) const {
    if constexpr (!kSrcAlpha) {
      return constAlpha;
    } else if constexpr (!kConstAlpha) {
      return V::template SrlI32<24>(s);
    } else {
      return MulLanes255<V>(V::template SrlI32<24>(s), constAlpha);
    }
  }
  Reg Colour(Reg s) const {
    Reg c = s;
    if constexpr (kTint) c = BlendBytes<V>(c, tintColour, tintWeight);
    // Each tone target is 0 or 255: toward 255, c + trunc(w * (255 - c) / 255) read backwards.
    if constexpr (kTone) {
      c = V::Xor(toneTarget,
                 MulColourWeights<V>(V::Xor(c, toneTarget), toneEvenWeights, toneOddWeights));
    }
    return c;
  }

  Reg constAlpha, tintColour, tintWeight, toneTarget;
  Reg toneEvenWeights, toneOddWeights;  // blue and red, and green
};

// Whole pixels from p up to the next boundary of a vector (0 when p lies on one or is not pixel
// aligned).
template <typename V>
inline int PixelsBeforeVectorBoundary(const uint8_t* p) {
  constexpr uintptr_t kBytes = V::kPixels * 4;
  const auto offset = reinterpret_cast<uintptr_t>(p) & (kBytes - 1);
  return offset % 4 != 0 ? 0 : static_cast<int>((kBytes - offset) & (kBytes - 1)) / 4;
}

// Modes 1 and 2 without the mask over a whole row. They are bound by their loads and stores: the
// pixels before the destination's first vector boundary and those after its last take a partial
// vector each, so that no store straddles two vectors' places (nor, at the widest level, two
// cache lines).
template <typename V, int kMode, bool kSrcAlpha, bool kConstAlpha, bool kTint, bool kTone>
int AddSubRow(const uint8_t* src, uint8_t* dst, int cols, const uint8_t*,
              const BlendVectorParams& params) {
  using Reg = typename V::Reg;
  const SourceStages<V, kSrcAlpha, kConstAlpha, kTint, kTone> stages(params);
  const Reg colourBytes = V::Set32(0x00FFFFFF);
  // What each pixel adds or takes away: its colour weighted, the alpha byte 0.
  const auto amount = [&](Reg s) {
    const Reg c = stages.Colour(s);
    if constexpr (!kSrcAlpha && !kConstAlpha) {
      return V::And(c, colourBytes);
    } else if constexpr (kSrcAlpha && !kConstAlpha) {
      return MulColourWeight<V>(c, V::template WeightFactors<3>(s));
    } else {
      return MulColourWeight<V>(c, V::template WeightFactors<0>(stages.Alpha(s)));
    }
  };
  const auto apply = [](Reg d, Reg q) {
    return kMode == 1 ? V::AddSatU8(d, q) : V::SubSatU8(d, q);
  };
  const auto partial = [&](int at, int n) {
    const Reg q = amount(V::LoadPartial(src + at * 4, n));
    V::StorePartial(dst + at * 4, apply(V::LoadPartial(dst + at * 4, n), q), n);
  };
  const auto whole = [&](int at, Reg q) {
    V::Store(dst + at * 4, apply(V::Load(dst + at * 4), q));
  };
  const int head = std::min(cols, PixelsBeforeVectorBoundary<V>(dst));
  if (head > 0) partial(0, head);
  int i = head;
  // At every level the lines sixteen ahead are fetched early, once a line, which keeps more of
  // them on the way than the hardware's own prefetching does.
  constexpr int kAheadBytes = 1024;
  constexpr int kLinePixels = 16;
  for (; i + kLinePixels <= cols; i += kLinePixels) {
    __builtin_prefetch(src + i * 4 + kAheadBytes);
    __builtin_prefetch(dst + i * 4 + kAheadBytes, 1);
    if constexpr (kSrcAlpha && !kConstAlpha && !kTint && !kTone && PairedWeightOps<V>) {
      // The weights of two vectors at once, where the set spreads them cheaper in pairs.
#pragma GCC unroll 4
      for (int k = 0; k < kLinePixels; k += 2 * V::kPixels) {
        const Reg s0 = V::Load(src + (i + k) * 4);
        const Reg s1 = V::Load(src + (i + k + V::kPixels) * 4);
        Reg w0, w1;
        V::AlphaWeightFactorPairs(s0, s1, w0, w1);
        whole(i + k, MulColourWeight<V>(s0, w0));
        whole(i + k + V::kPixels, MulColourWeight<V>(s1, w1));
      }
    } else {
#pragma GCC unroll 4
      for (int k = 0; k < kLinePixels; k += V::kPixels) {
        whole(i + k, amount(V::Load(src + (i + k) * 4)));
      }
    }
  }
  for (; i + V::kPixels <= cols; i += V::kPixels) whole(i, amount(V::Load(src + i * 4)));
  if (i < cols) partial(i, cols - i);
  return cols;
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
  const SourceStages<V, kSrcAlpha, kConstAlpha, kTint, kTone> stages(params);
  const Reg colourBytes = V::Set32(0x00FFFFFF);
  const Reg alphaByte = V::Set32(static_cast<int32_t>(0xFF000000));
  const Reg opaque = V::Set32(255);
  int i = 0;
  // Two vectors a step: their independent chains overlap, and the weighted rows keep up with
  // the loads instead of waiting on them.
#pragma GCC unroll 2
  for (; i + V::kPixels <= cols; i += V::kPixels) {
    // Where the set asks for it, the lines a few steps ahead are fetched early: at sixteen pixels
    // a step the loads outrun the hardware's own prefetching.
    if constexpr (V::kPrefetchBytes > 0) {
      __builtin_prefetch(src + i * 4 + V::kPrefetchBytes);
      __builtin_prefetch(dst + i * 4 + V::kPrefetchBytes, 1);
    }
    const Reg s = V::Load(src + i * 4);
    Reg a = stages.Alpha(s);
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
    Reg whole = V::Zero();
    if constexpr (kCopiesOpaque) {
      whole = V::CmpEq32(a, opaque);
      if (V::MoveMask8(whole) == V::kAllLanes) {
        V::Store(dst + i * 4, s);
        continue;
      }
    }
    const Reg c = stages.Colour(s);
    const Reg weights =
        kAlphaInPlace ? V::template WeightFactors<3>(s) : V::template WeightFactors<0>(a);
    const Reg d = V::Load(dst + i * 4);
    if constexpr (kMode == 0) {
      const Reg blended = BlendBytes<V>(c, d, weights);
      // Pixels of full weight are copied whole, alpha byte included.
      V::Store(dst + i * 4, kCopiesOpaque ? V::Select(whole, s, blended) : blended);
    } else {
      const Reg q = kFullWeight ? V::And(c, colourBytes) : MulColourWeight<V>(c, weights);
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
  } else if constexpr (kMode != 0 && !kMask) {
    return &AddSubRow<V, kMode, (kIndex & 1) != 0, (kIndex & 2) != 0, (kIndex & 4) != 0,
                      (kIndex & 8) != 0>;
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
