// Scaling a 32-bit image to another size into a new block. Not built yet: ScaleImageToSize is a
// stand-in that makes no block.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

// A target-sized copy of the image in a new block under tag, owned by the caller. forceOpaque
// sets every source alpha to 255 first (in the source); clearLowBits clears the two lowest
// colour bits of a scaled result.
void ScaleImageToSize(uint32_t* pixels, int width, int height, int targetWidth, int targetHeight,
                      MemBlock& target, const char* tag, int forceOpaque, int clearLowBits);

}  // namespace sf
