#include "kernels/blend_other_modes.h"

namespace sf {

// These blends are not drawn yet: the loops leave the destination as it is.
void RunOverBlendLoop(int) {}
void RunScreenToneBlendLoop(bool, int) {}
void RunRippleBlendLoop() {}

}  // namespace sf
