#include "graphics/image_scale.h"

namespace sf {

// Stand-in: image halving and scaling fill it.
void ScaleImageToSize(uint32_t*, int, int, int, int, MemBlock&, const char*, int, int) {}

}  // namespace sf
