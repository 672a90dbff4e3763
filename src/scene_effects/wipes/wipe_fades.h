// The set-ups of the pattern transitions: the new picture revealed over the old in the order of
// an 8-bit mask, drawn as a shape or taken from the grey levels of a picture. Each runs once from
// WipeSetupByType with the running transition's WipeParams; the frame is WipeDrawBlend's.
#pragma once

namespace sf {

// The display numbers whose set-up draws a mask shape.
inline constexpr int kWipeMaskShapeTypes[] = {4,   5,   10,  25,  27,  30,  31,  40,  45,
                                              61,  62,  63,  64,  65,  100, 101, 102, 110,
                                              111, 120, 130, 140, 150, 180, 181};

// A mask transition without its mask: the work freed, the mask settings back to their set-up
// values, and the plain fade 50 in its place.
void WipeFallBackToFade();
// The display numbers of the mask shapes: the invert rule, the reveal with softness E2 and the
// shape's mask at the destination point. A mask that cannot be made turns the transition into
// the fade 50.
void WipeSetupMaskShape();
// Display number 54: the mask is the new picture's grey image (the next background slot's g00
// for a background show, else the source bank), dark areas first when E1 is 0; without such a
// picture, or when the mask cannot be made, the fade 50.
void WipeSetupImageMask();

}  // namespace sf
