/*
 * Turns a blit's parameters into flags, then the flags and blend mode into a loop family and
 * index, and runs the loop found there. The loops take no pixel arguments: they work from
 * BlitState, so that record must be filled before a kernel is run. For modes 0 to 2 a vector
 * version is tried first, and the scalar table built at compile time covers what it declines.
 * Plain blits and in-place filters have entries of their own that end in the same normal-mode
 * loops.
 */
#include "kernels/blend_kernel.h"

#include <array>
#include <utility>

#include "kernels/blend_other_modes.h"
#include "kernels/blend_pipeline.h"
#include "kernels/blend_vector.h"

namespace sf {

namespace {

using BlendLoopFn = void (*)();
// One loop for each combination of the six index bits, so indices run from 0 to 63.
constexpr int kLoopsPerFamily = 64;

template <int kMode, bool kMask, int... kIndex>
constexpr std::array<BlendLoopFn, kLoopsPerFamily> MakeFamily(
    std::integer_sequence<int, kIndex...>) {
  // The pack expands in order, so the loop at position i is compiled for index i and tests no
  // effect bits at run time.
  return {&BlendLoop<kMode, kMask, kIndex>...};
}

template <int kMode, bool kMask>
constexpr std::array<BlendLoopFn, kLoopsPerFamily> MakeFamily() {
  return MakeFamily<kMode, kMask>(std::make_integer_sequence<int, kLoopsPerFamily>{});
}

// Families of modes 0 to 2, without and with the mask.
constexpr std::array<BlendLoopFn, kLoopsPerFamily> kBlendFamilies[3][2] = {
    {MakeFamily<0, false>(), MakeFamily<0, true>()},
    {MakeFamily<1, false>(), MakeFamily<1, true>()},
    {MakeFamily<2, false>(), MakeFamily<2, true>()},
};

// The index bits of the two alphas, which alone choose the loop of a blit without effects.
int AlphaLoopIndex(bool srcAlpha, bool opaqueConstant) {
  return srcAlpha * kIndexSrcAlpha + !opaqueConstant * kIndexConstAlpha;
}

// Loop `index` of the unmasked normal-mode family, in vector form where the level in use has one.
void RunNormalLoop(int index, int32_t tintAmount) {
  // A true return means the area is done. The chain must stop there, since blending the same area
  // again would apply the alpha twice.
  if (RunNormalVectorLoop(index)) return;
  if (RunBlendVectorLoop(0, false, index, tintAmount)) return;
  kBlendFamilies[0][0][index]();
}

}  // namespace

BlendFeatureFlags GetBlendFeatureFlags(int32_t useSrcAlpha, int32_t alpha, int32_t colourAmount,
                                       int32_t toneR, int32_t toneG, int32_t toneB, int32_t grey,
                                       int32_t reverse, const uint8_t* maskPixels,
                                       int32_t maskOffset) {
  // Only the low byte of alpha and of the amounts counts, so an amount of 256 is no effect, while
  // the tones are compared whole. A mask offset of 255 lifts every pattern weight to 255 after
  // clamping, so the mask is dropped.
  return BlendFeatureFlags{
      .srcAlpha = useSrcAlpha != 0,
      .opaqueConstant = (alpha & 0xFF) == 255,
      .tint = (colourAmount & 0xFF) != 0,
      .tone = toneR != 0 || toneG != 0 || toneB != 0,
      .grey = (grey & 0xFF) != 0,
      .reverse = (reverse & 0xFF) != 0,
      .mask = maskPixels != nullptr && maskOffset != 255,
  };
}

BlendLoopChoice ChooseBlendLoop(const BlendFeatureFlags& f, uint32_t blendMode) {
  // A tinted, grey blit at constant alpha 255 without source alpha gets 4 + 16 = 20.
  const int index = AlphaLoopIndex(f.srcAlpha, f.opaqueConstant) + f.tint * kIndexTint +
                    f.tone * kIndexTone + f.grey * kIndexGrey + f.reverse * kIndexReverse;
  switch (blendMode) {
    case kBlendNormal:
      return {f.mask ? BlendLoopFamily::kMode0Mask : BlendLoopFamily::kMode0, index};
    case kBlendAdditive:
      return {f.mask ? BlendLoopFamily::kMode1Mask : BlendLoopFamily::kMode1, index};
    case kBlendSubtractive:
      return {f.mask ? BlendLoopFamily::kMode2Mask : BlendLoopFamily::kMode2, index};
    case kBlendOver:
      // This mode has loops for source alpha and tint only; with another effect, a mask or a lower
      // constant alpha nothing is drawn.
      if (!f.opaqueConstant || f.tone || f.grey || f.reverse || f.mask) break;
      return {BlendLoopFamily::kMode3, f.srcAlpha + 2 * f.tint};
    case kBlendScreenTone:
      // The tone takes no part in the choice: these loops always apply the tones.
      return {f.mask ? BlendLoopFamily::kMode4Mask : BlendLoopFamily::kMode4,
              f.srcAlpha + 2 * !f.opaqueConstant + 4 * f.tint + 8 * f.grey + 16 * f.reverse};
    case kBlendRawOrRipple:
      if (!f.mask || f.srcAlpha || f.tint || f.tone || f.grey || f.reverse) break;
      // At full constant alpha this is loop 0 of the unmasked normal family, a row copy that never
      // reads the pattern.
      if (f.opaqueConstant) return {BlendLoopFamily::kMode0, 0};
      return {BlendLoopFamily::kRipple, 0};
    default:
      break;
  }
  return {BlendLoopFamily::kNone, 0};
}

void RunBlendKernel(int32_t useSrcAlpha, int32_t alpha, int32_t colourAmount, int32_t toneR,
                    int32_t toneG, int32_t toneB, int32_t grey, int32_t reverse,
                    const uint8_t* maskPixels, int32_t maskOffset, int32_t blendMode) {
  const BlendFeatureFlags flags = GetBlendFeatureFlags(
      useSrcAlpha, alpha, colourAmount, toneR, toneG, toneB, grey, reverse, maskPixels, maskOffset);
  const BlendLoopChoice choice = ChooseBlendLoop(flags, static_cast<uint32_t>(blendMode));
  switch (choice.family) {
    case BlendLoopFamily::kNone:
      return;
    case BlendLoopFamily::kMode0:
      RunNormalLoop(choice.index, colourAmount);
      return;
    case BlendLoopFamily::kMode1:
    case BlendLoopFamily::kMode2: {
      // The enum distance is the row of kBlendFamilies, so these families must stay adjacent and
      // in mode order, as must the masked ones.
      const int mode = static_cast<int>(choice.family) - static_cast<int>(BlendLoopFamily::kMode0);
      if (RunBlendVectorLoop(mode, false, choice.index, colourAmount)) return;
      kBlendFamilies[mode][0][choice.index]();
      return;
    }
    case BlendLoopFamily::kMode0Mask:
    case BlendLoopFamily::kMode1Mask:
    case BlendLoopFamily::kMode2Mask: {
      const int mode =
          static_cast<int>(choice.family) - static_cast<int>(BlendLoopFamily::kMode0Mask);
      if (RunBlendVectorLoop(mode, true, choice.index, colourAmount)) return;
      kBlendFamilies[mode][1][choice.index]();
      return;
    }
    case BlendLoopFamily::kMode3:
      RunOverBlendLoop(choice.index);
      return;
    case BlendLoopFamily::kMode4:
    case BlendLoopFamily::kMode4Mask:
      RunScreenToneBlendLoop(choice.family == BlendLoopFamily::kMode4Mask, choice.index);
      return;
    case BlendLoopFamily::kRipple:
      RunRippleBlendLoop();
      return;
  }
}

void RunPlainBlendKernel(int32_t useSrcAlpha, int32_t alpha) {
  // The index is 0 to 3 and has no tint bit, hence the tint amount of 0.
  RunNormalLoop(AlphaLoopIndex(useSrcAlpha != 0, (alpha & 0xFF) == 255), 0);
}

void RunFilterKernel(int32_t alpha, int32_t colourAmount, int32_t toneR, int32_t toneG,
                     int32_t toneB, int32_t grey, int32_t reverse, const uint8_t* maskPixels,
                     int32_t maskOffset) {
  const BlendFeatureFlags flags = GetBlendFeatureFlags(0, alpha, colourAmount, toneR, toneG, toneB,
                                                       grey, reverse, maskPixels, maskOffset);
  // Without this return an opaque, unmasked call would reach loop 0, which would memcpy the rows
  // onto themselves.
  if (!flags.tint && !flags.tone && !flags.grey && !flags.reverse) return;
  const BlendLoopChoice choice = ChooseBlendLoop(flags, kBlendNormal);
  const bool mask = choice.family == BlendLoopFamily::kMode0Mask;
  if (!mask && RunFilterVectorLoop(choice.index, reverse & 0xFF)) return;
  // Each pixel is read before it is written, so the blit's vector rows also filter in place.
  if (RunBlendVectorLoop(0, mask, choice.index, colourAmount)) return;
  kBlendFamilies[0][mask][choice.index]();
}

}  // namespace sf
