// Copying a rectangle of a 32-bit image onto the drawing surface plainly or as a mosaic whose
// blocks grow with a zoom byte, each block showing the source pixel at its top-left corner (the
// mosaic screen transitions).
#pragma once

#include <array>
#include <cstdint>

namespace sf {

// Entry i = 1^2 + ... + n^2 with n = 63 - i; the zoom byte picks entry zoom / 4.
extern const std::array<int32_t, 64> ZoomCurveTable;

// Draws source rectangle (srcX1, srcY1)-(srcX2, srcY2) with its corner at (destX, destY) of the
// DrawSurface, cut to the surface (the DrawClip is not applied). Zoom byte 0 is a plain copy;
// 252..255 fill the rectangle with its first pixel. Alpha 255 copies whole pixels, any other
// alpha blends the colour bytes; the source alpha is not used.
void ZoomBlit(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
              int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1, int32_t srcY2,
              int32_t zoom, int32_t alpha);
// As ZoomBlit, drawing only inside the inclusive clip (in surface coordinates); the blocks stay
// where the whole rectangle puts them, so a redraw of part of it draws the same pixels there.
void ZoomBlitClipped(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
                     int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1,
                     int32_t srcY2, int32_t zoom, int32_t alpha, int32_t clipX1, int32_t clipY1,
                     int32_t clipX2, int32_t clipY2);

}  // namespace sf
