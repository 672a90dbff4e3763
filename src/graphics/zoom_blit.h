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
// Draws what copying the base (its pixel (x, y) onto the surface's (x, y)) into the clip and then
// ZoomBlitClipped would leave there, writing each pixel once. Only a mosaic (zoom byte above 0)
// at an alpha above 0 that covers the whole clip, over a base that covers it, goes this way;
// anything else returns false and draws nothing, and the caller draws the two steps.
bool ZoomBlitOverBaseClipped(int32_t srcX2, int32_t destX, int32_t destY, const uint32_t* srcPixels,
                             int32_t srcWidth, int32_t srcHeight, int32_t srcX1, int32_t srcY1,
                             int32_t srcY2, int32_t zoom, int32_t alpha, int32_t clipX1,
                             int32_t clipY1, int32_t clipX2, int32_t clipY2,
                             const uint32_t* basePixels, int32_t baseWidth, int32_t baseHeight);

}  // namespace sf
