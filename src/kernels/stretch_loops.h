// The stretch loop groups: nearest-pixel scaling of a source rectangle into a destination
// rectangle in blend modes 0, 1, 2 and 4 with source alpha, constant alpha, tone and reverse.
#pragma once

#include <cstdint>

namespace sf {

// Runs the group of the blend mode and effect flags over the stretch and effect members of
// BlitState. Modes 0, 1, 2 and 4 have groups (mode 4 always applies the tones, so `tone` plays
// no part there); any other mode draws nothing.
void RunStretchGroup(uint32_t blendMode, bool srcAlpha, bool constAlpha, bool tone, bool reverse);

}  // namespace sf
