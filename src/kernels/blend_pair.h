// The cross-blend of two pictures into a third, a row at a time: what a copy of the first picture
// with the second blended over it in the normal mode at a constant alpha would hold, written in
// one pass instead of a copy and a blend over it.
#pragma once

#include <cstdint>

namespace sf {

// Each of the cols pixels of dst becomes base's moved toward src's at the weight alpha (0..255),
// or, where weights is given, at its pattern weight times alpha / 255 (rounded as the blend
// tables do). Where the weight is 255 with alpha 255 the source pixel is taken whole, alpha byte
// included; elsewhere the alpha byte is base's. dst may not overlap the other two rows.
void BlendPairRow(const uint32_t* src, const uint32_t* base, uint32_t* dst, int cols,
                  const uint8_t* weights, int alpha);

}  // namespace sf
