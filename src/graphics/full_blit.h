// The general drawing call: a whole 32-bit source image onto a 32-bit destination with every
// effect (origin, clip, source alpha, constant alpha, tile mask, grey, reverse, tint, tone,
// brightness, blend mode).
#pragma once

#include <cstdint>

#include "kernels/blit_state.h"

namespace sf {

// Passed by value. Fields that count by their low byte: grey, reverse, colour*, alpha.
struct FullBlitRecord {
  uint32_t* dstPixels;  // null = draw nothing
  int32_t dstWidth;     // also the row pitch
  int32_t dstHeight;
  const uint32_t* srcPixels;  // null = draw nothing; the whole image is drawn
  int32_t srcWidth;
  int32_t srcHeight;
  int32_t originX;  // subtracted from the destination position
  int32_t originY;
  int32_t useSrcAlpha;
  int32_t destY;
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
  TileMask mask;
  int32_t grey;
  int32_t reverse;
  int32_t colourR, colourG, colourB;
  int32_t colourAmount;
  int32_t toneR, toneG, toneB;  // -255..255: toward 0 below zero, toward 255 above
  int32_t brightness;           // -255..255, folded into the tones
  int32_t alpha;
  int32_t blendMode;
};

void FullBlit(int32_t destX, FullBlitRecord record);

}  // namespace sf
