// Drawing 8-bit palettised images (one index byte per pixel into B, G, R, A entries) into 32-bit
// images without expanding them: unscaled at a position, or a rectangle scaled into another.
// Constant alpha 255 copies the palette entry whole; any other alpha blends its colour bytes.
#pragma once

#include <cstdint>

namespace sf {

struct PalettizedBlitRecord {
  uint32_t* dstPixels;  // null = draw nothing
  int32_t dstWidth;
  int32_t dstHeight;
  const uint8_t* srcPixels;  // index bytes, rows srcWidth apart; null = draw nothing
  int32_t srcWidth;
  int32_t srcHeight;
  int32_t originX;  // the source point that lands on (destX, destY)
  int32_t originY;
  const uint32_t* palette;  // null = draw nothing
  int32_t paletteCount;     // entries the palette holds; higher indices read as 0
  int32_t destY;
  int32_t alpha;                           // 0..255
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
};

struct StretchPalettizedRecord {
  uint32_t* dstPixels;
  int32_t dstWidth;
  int32_t dstHeight;
  int32_t dstX1, dstY1, dstX2, dstY2;  // inclusive corners in either order; never mirrored
  const uint8_t* srcPixels;            // the index bytes of the source area below
  int32_t srcWidth;                    // must not be 0; not otherwise read
  int32_t srcHeight;
  const uint32_t* palette;
  int32_t paletteCount;                // entries the palette holds; higher indices read as 0
  int32_t srcX1, srcY1, srcX2, srcY2;  // inclusive corners in source coordinates, either order
  int32_t areaX, areaY;                // where srcPixels lies in source coordinates
  int32_t areaWidth;                   // also the row pitch of srcPixels
  int32_t areaHeight;
  int32_t clipX1, clipY1, clipX2, clipY2;
  int32_t alpha;  // low byte; 0 draws nothing
};

void BlitPalettized(int32_t destX, PalettizedBlitRecord record);
void StretchBlitPalettized(StretchPalettizedRecord record);

}  // namespace sf
