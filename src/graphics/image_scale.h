// Smaller copies of 32-bit images (save thumbnails, previews) and 24-bit BMP files of them.
// Pixels are bytes blue, green, red, alpha, rows top-down without gaps. Every result is a new
// tracked block under the caller's tag in the caller's empty MemBlock; the caller frees it.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

// A copy of target size: exactly a half, a quarter or an eighth goes through repeated halving
// and a sharpening, any other size through the stretch blit. forceOpaque first sets the
// source's own alpha to 255; clearLowBits clears the two low colour bits of a reduced result.
void ScaleImageToSize(uint32_t* pixels, int width, int height, int targetWidth, int targetHeight,
                      MemBlock& out, const char* tag, bool forceOpaque, bool clearLowBits);
// (width / 2) x (height / 2): each output pixel the average of the 3 x 3 box around (2x, 2y)
// that lies inside the image.
void HalveImage(const uint32_t* pixels, int width, int height, MemBlock& out, int* outWidth,
                int* outHeight, const char* tag);
// A copy with every pixel but three corners averaged with its neighbours.
void BlurImage3x3(const uint32_t* pixels, int width, int height, MemBlock& out, const char* tag);
// A copy in which bytes that differ from their blur by 16 or more move away from it by half the
// difference.
void SharpenImage(const uint32_t* pixels, int width, int height, MemBlock& out, const char* tag);
// Clears the two lowest bits of blue, green and red of every pixel in place.
void ClearLowColourBits(uint32_t* pixels, int width, int height);
// Writes a 24-bit BMP, rows bottom-up and padded to 4 bytes, at path with its extension made
// "bmp"; nothing for a null or empty path, null pixels or an empty image. 1 when the file was
// written, else 0.
int SaveBmp24(const char* path, const uint32_t* pixels, int width, int height);

}  // namespace sf
