// Filling a rectangle of a pixel buffer with a colour.
#pragma once

#include <cstdint>

#include "kernels/blit_state.h"

namespace sf {

struct FillRectRecord {
  std::uint32_t* pixels;  // destination, width x height 32-bit pixels
  std::int32_t width;
  std::int32_t height;
  std::int32_t x1, y1, x2, y2;  // the rectangle, inclusive
  std::int32_t red, green, blue;
  std::int32_t clipX1, clipY1, clipX2, clipY2;
  TileMask mask;
  std::int32_t alpha;
  std::int32_t mode;  // BlendMode
};

// Fills the rectangle, cut to the clip, with the colour at the alpha through the tile mask.
void FillRectColor(const FillRectRecord& record);

}  // namespace sf
