// Plain copies between 32-bit images where no effect, mask or blend mode is needed: the simple
// blit (opaque, through the source alpha, at a constant alpha), the colour-key copy, the AND/OR
// copy and the exchange of two rectangles.
#pragma once

#include <cstdint>

namespace sf {

// The first fourteen fields are those of FullBlitRecord, in the same order and meaning.
struct SimpleBlitRecord {
  uint32_t* dstPixels;  // null = draw nothing
  int32_t dstWidth;
  int32_t dstHeight;
  const uint32_t* srcPixels;  // null = draw nothing; the whole image is placed
  int32_t srcWidth;
  int32_t srcHeight;
  int32_t originX;  // the source point that lands on (destX, destY)
  int32_t originY;
  int32_t useSrcAlpha;
  int32_t destY;
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
  int32_t alpha;                           // low byte: 0 draws nothing, 255 opaque
};

// Where a whole source image lands, shared by the colour-key and the AND/OR copies.
struct PlainBlitPlacement {
  uint32_t* dstPixels;  // null = draw nothing
  int32_t dstWidth;
  int32_t dstHeight;
  const uint32_t* srcPixels;  // null = draw nothing
  int32_t srcWidth;
  int32_t srcHeight;
  int32_t originX;  // the source point that lands on (destX, destY)
  int32_t originY;
  int32_t destY;
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
};

struct ColorKeyBlitRecord {
  PlainBlitPlacement place;
  int32_t keyR, keyG, keyB;  // low bytes; source pixels of this colour are skipped
  int32_t alpha;             // low byte: 0 draws nothing
};

struct AndOrBlitRecord {
  PlainBlitPlacement place;
  int32_t operation;  // 0 = AND, anything else = OR
};

// Copies the source whole (alpha 255, no source alpha), or blends its colour bytes by the source
// alpha, the constant alpha or both. Only the plain copy and an opaque source pixel at alpha 255
// write the alpha byte.
void SimpleBlit(int32_t destX, SimpleBlitRecord record);

// Copies every source pixel whose colour differs from the key: at alpha 255 as its colour bytes
// with an alpha byte of 0, otherwise blended into the colour bytes.
void ColorKeyBlit(int32_t destX, ColorKeyBlitRecord record);

// ANDs or ORs the source's colour bytes into the destination's; the alpha bytes stay.
void AndOrBlit(int32_t destX, AndOrBlitRecord record);

// Exchanges the rectangle (x1, y1)-(x2, y2) of the second image with the same-sized rectangle at
// (x, y) of the first, all four bytes. Only the part that lies inside both images is exchanged.
void SwapRectPixels(uint32_t* firstPixels, int32_t firstWidth, int32_t firstHeight, int32_t x,
                    int32_t y, uint32_t* secondPixels, int32_t secondWidth, int32_t secondHeight,
                    int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace sf
