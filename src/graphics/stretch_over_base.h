// A picture stretched at a constant alpha over an opaque copy of another, in one pass: a layer
// over a still background would otherwise copy the background's pixels and then blend over them.
#pragma once

#include <cstdint>

#include "graphics/stretch_blit.h"

namespace sf {

// Draws into the record's clip what an opaque SimpleBlit of the whole base picture at (baseX,
// baseY) followed by StretchBlit(record) draws there, and returns true. Returns false, drawing
// nothing, unless the record is a plain constant-alpha stretch (no source alpha, alpha byte 1 to
// 254, normal mode, no tone, brightness or reverse), its clip is ordered and on the destination,
// and both the base and the stretch cover the whole clip.
bool StretchBlitOverBase(const StretchBlitRecord& record, const uint32_t* basePixels,
                         int32_t baseWidth, int32_t baseHeight, int32_t baseX, int32_t baseY);

}  // namespace sf
