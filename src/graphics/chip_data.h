// Conversion of 32-bit images into ChipData parts, the part format of g00 type-2 images: a
// rectangle is cut out, the colours of visible pixels are spread into the fully transparent ones
// around them (so that smoothing near edges finds no black), and the rectangle is kept whole or
// divided into 8 x 8 chips whose empty ones are dropped and whose others are grouped into
// rectangular chunks, opaque chunks first, so that those can be drawn without blending.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "graphics/g00_image.h"

namespace sf {

// Converts the inclusive rectangle x1..x2, y1..y2 of the image (all four -1: the whole image)
// into one part in a new block tagged "32BitChipData", which belongs to the caller. A rectangle
// not wholly inside the image converts as fully transparent. chunking divides it into chips;
// the origin point is stored with the part. Returns the part's size, 0 (no block) for a
// rectangle with x1 > x2 or y1 > y2, wider or higher than 65535, or when memory runs out.
int ConvertToChipData(int x1, int y1, int x2, int y2, const uint32_t* pixels, int width, int height,
                      bool chunking, int originX, int originY, MemBlock& part);

// Cuts count cells of cellWidth x cellHeight (0 or less: the image's size) from (x, y) on,
// stepping right when rightward is set and down otherwise, into the parts of a type-2 image
// whose table is tagged tag; each part gets the origin point. With colorKey the image is first
// made transparent where it has the colour of its top-left pixel. The image's old block is
// freed; its width and height stay, its size becomes the table's.
void ImageCutIntoParts(uint32_t* pixels, int width, int height, G00Image* image, bool colorKey,
                       int count, int x, int y, int cellWidth, int cellHeight, int originX,
                       int originY, bool rightward, const char* tag);

// The same with one part per listed rectangle: six ints each, x, y, width, height and the
// part's origin point x and y.
void ImageCutByRects(const uint32_t* pixels, int width, int height, G00Image* image, int count,
                     const int32_t* rects, const char* tag);

// Sets each pixel's alpha to 0 where its blue, green and red equal the key, else to 255.
void ColorKeyToAlpha(uint32_t* pixels, int width, int height, uint8_t blue, uint8_t green,
                     uint8_t red);

}  // namespace sf
