// Picks the one generated row loop that does exactly the effects of a blit and runs it over the
// area that BlitState describes.
#pragma once

#include <cstdint>

namespace sf {

struct BlendFeatureFlags {
  bool srcAlpha;        // useSrcAlpha not 0
  bool opaqueConstant;  // constant alpha byte 255
  bool tint;            // tint amount byte not 0
  bool tone;            // any final tone not 0
  bool grey;            // grey byte not 0
  bool reverse;         // reverse byte not 0
  bool mask;            // pattern given and its clamped offset not 255
};

enum class BlendLoopFamily {
  kNone,  // the combination has no loop: nothing is drawn
  kMode0,
  kMode1,
  kMode2,
  kMode3,
  kMode4,
  kMode0Mask,
  kMode1Mask,
  kMode2Mask,
  kMode4Mask,
  kRipple,
};

struct BlendLoopChoice {
  BlendLoopFamily family;
  int index;  // loop inside the family
};

BlendFeatureFlags GetBlendFeatureFlags(int32_t useSrcAlpha, int32_t alpha, int32_t colourAmount,
                                       int32_t toneR, int32_t toneG, int32_t toneB, int32_t grey,
                                       int32_t reverse, const uint8_t* maskPixels,
                                       int32_t maskOffset);

BlendLoopChoice ChooseBlendLoop(const BlendFeatureFlags& flags, uint32_t blendMode);

// Runs the loop of the blit's combination; BlitState must be complete for it.
void RunBlendKernel(int32_t useSrcAlpha, int32_t alpha, int32_t colourAmount, int32_t toneR,
                    int32_t toneG, int32_t toneB, int32_t grey, int32_t reverse,
                    const uint8_t* maskPixels, int32_t maskOffset, int32_t blendMode);

// RunBlendKernel of a normal-mode blit without effects, which only the two alphas choose a loop
// for: the simple blit's, called once per piece drawn. alpha's low byte must not be 0.
void RunPlainBlendKernel(int32_t useSrcAlpha, int32_t alpha);

// Runs the in-place filter loop of the effects: the normal-mode loop without source alpha, over
// an area whose source is its destination (the alpha byte is then never changed). Nothing runs
// when no effect is asked for.
void RunFilterKernel(int32_t alpha, int32_t colourAmount, int32_t toneR, int32_t toneG,
                     int32_t toneB, int32_t grey, int32_t reverse, const uint8_t* maskPixels,
                     int32_t maskOffset);

}  // namespace sf
