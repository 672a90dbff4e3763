// Row loops of the over-compositing (mode 3), screen-with-tone (mode 4) and ripple blends.
#pragma once

namespace sf {

// index: source alpha + 2 x tint.
void RunOverBlendLoop(int index);
// index: source alpha + 2 x (constant below 255) + 4 x tint + 8 x grey + 16 x reverse.
void RunScreenToneBlendLoop(bool withMask, int index);
void RunRippleBlendLoop();

}  // namespace sf
