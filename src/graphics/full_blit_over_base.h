// A blit over a picture laid down first, in one pass: the screen transition's blend frame (the
// old picture, then the new one over it at a constant alpha) reads both pictures and writes each
// frame pixel once.
#pragma once

#include <cstdint>

#include "graphics/full_blit.h"

namespace sf {

// Draws what copying the base picture (its pixel (x, y) onto the destination's (x, y)) into the
// record's clip rectangle and then FullBlit (destX, record) would leave there, writing each
// pixel once. Only the normal blend at a constant alpha, with or without a tile mask and with no
// other effect, of a source placed over the whole clip rectangle of a base that covers it goes
// this way; anything else returns false and draws nothing, and the caller draws the two steps.
bool FullBlitOverBase(int32_t destX, FullBlitRecord record, const uint32_t* basePixels,
                      int32_t baseWidth, int32_t baseHeight);

}  // namespace sf
