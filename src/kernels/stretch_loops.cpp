/*
 * Turns a blend mode and four flags into one call through a sixteen-entry table.
 */
#include "kernels/stretch_loops.h"

#include "kernels/stretch_pipeline.h"

namespace sf {

// One scratch for all threads, so stretches using it must not run concurrently.
StretchGatherRecord StretchGather;

void RunStretchGroup(uint32_t blendMode, bool srcAlpha, bool constAlpha, bool tone, bool reverse) {
  static constexpr std::array<StretchHead, 16> kNormalHeads = MakeStretchHeads<kBlendNormal>();
  // Source alpha with reverse gives 1 + 8 = 9, the bits StretchPipelineIndex decodes.
  const int group = srcAlpha + 2 * constAlpha + 4 * tone + 8 * reverse;
  switch (blendMode) {
    case kBlendNormal:
      kNormalHeads[group]();
      return;
    case kBlendAdditive:
      AdditiveStretchHeads()[group]();
      return;
    case kBlendSubtractive:
      SubtractiveStretchHeads()[group]();
      return;
    case kBlendScreenTone:
      ScreenToneStretchHeads()[group]();
      return;
    default:
      return;
  }
}

}  // namespace sf
