// The cross-blend of two pictures into a third, a row at a time: what a copy of the first picture
// with the second blended over it in the normal mode at a constant alpha would hold, written in
// one pass instead of a copy and a blend over it.
#pragma once

#include <cstdint>

namespace sf {

// Each of the cols pixels of dst becomes base's moved toward src's at the weight alpha (0..255),
// or, where weights is given, at its own weight, which the caller has made with any alpha of its
// own (rounded as the blend tables do). A pixel at full weight takes the source whole, alpha byte
// included, where weights is given only when alpha is 255 as well; elsewhere the alpha byte is
// base's. dst may not overlap the other two rows.
void BlendPairRow(const uint32_t* src, const uint32_t* base, uint32_t* dst, int cols,
                  const uint8_t* weights, int alpha);

// The weights of count pattern bytes of one pattern row width bytes wide, from column col on and
// wrapping to its start: weightOf of each byte. Where the caller gives the rule that weightOf
// follows, whole vectors of bytes are weighed by it instead of looked up one by one.
struct MaskWeightParams;
void PatternRowWeights(const uint8_t* patternRow, int width, int col, int count,
                       const uint8_t* weightOf, const MaskWeightParams* rule, uint8_t* weights);

}  // namespace sf
