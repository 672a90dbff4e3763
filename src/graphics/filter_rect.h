// Recolours a rectangle of a 32-bit image where it lies: grey, reverse, tint and tone with a
// brightness, mixed in at an alpha and through a tile mask. The alpha bytes never change.
#pragma once

#include <cstdint>

#include "kernels/blit_state.h"

namespace sf {

// Passed by value, with the right edge x2 beside it. Fields that count by their low byte: grey,
// reverse, colour*, alpha, the mask shift.
struct FilterRectRecord {
  uint32_t* pixels;  // null = nothing changes
  int32_t width;     // also the row pitch
  int32_t height;
  int32_t x1, y1, y2;                      // inclusive, each pair in either order
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole image
  TileMask mask;
  int32_t grey;
  int32_t reverse;
  int32_t colourR, colourG, colourB;
  int32_t colourAmount;
  int32_t toneR, toneG, toneB;  // -255..255
  int32_t brightness;           // -255..255, folded into the tones
  int32_t alpha;
  int32_t mode;  // 0 draws; any other value changes nothing
};

void FilterRectInPlace(int32_t x2, FilterRectRecord record);

}  // namespace sf
