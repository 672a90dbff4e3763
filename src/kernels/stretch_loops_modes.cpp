// The stretch groups of the additive, subtractive and screen-with-tone modes.
#include "kernels/stretch_pipeline.h"

namespace sf {

const std::array<StretchHead, 16>& AdditiveStretchHeads() {
  static constexpr std::array<StretchHead, 16> kHeads = MakeStretchHeads<kBlendAdditive>();
  return kHeads;
}

const std::array<StretchHead, 16>& SubtractiveStretchHeads() {
  static constexpr std::array<StretchHead, 16> kHeads = MakeStretchHeads<kBlendSubtractive>();
  return kHeads;
}

const std::array<StretchHead, 16>& ScreenToneStretchHeads() {
  static constexpr std::array<StretchHead, 16> kHeads = MakeStretchHeads<kBlendScreenTone>();
  return kHeads;
}

}  // namespace sf
