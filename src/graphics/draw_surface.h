// The drawing target and clip of the drawers that work on the frame being composed, and the rule
// that fits a caller's clip rectangle to a destination image.
#pragma once

#include <cstdint>

#include "graphics/fill_rect.h"
#include "graphics/filter_rect.h"

namespace sf {

// 32-bit B, G, R, A pixels, rows top-down with no gap. Set by the compositor.
struct DrawSurfaceRecord {
  uint32_t* pixels;
  int32_t width;
  int32_t height;
};

// Inclusive clip in the surface's coordinates. Set by the compositor per redraw rectangle.
struct DrawClipRect {
  int32_t x1, y1, x2, y2;
};

extern DrawSurfaceRecord DrawSurface;
extern DrawClipRect DrawClip;

// Four -1 values become the whole destination; otherwise the corners are ordered and cut to
// the destination. A rectangle wholly off the destination comes out with x1 > x2 or y1 > y2.
void NormalizeClipRect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t width,
                       int32_t height);

// Records over the draw surface for a rectangle cut by clip; the drawing fields are left 0 for
// the caller. The filter's right edge is FilterRectInPlace's own argument.
FillRectRecord DrawSurfaceFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               const DrawClipRect& clip);
FilterRectRecord DrawSurfaceFilter(int32_t x1, int32_t y1, int32_t y2, const DrawClipRect& clip);
// A simple or full blit record over the draw surface for a whole source image at destY (the blit's
// own argument gives x), blended by the source alpha inside clip; the drawing fields are left 0
// for the caller.
template <typename BlitRecord>
BlitRecord DrawSurfaceBlit(const uint32_t* pixels, int32_t width, int32_t height, int32_t destY,
                           const DrawClipRect& clip) {
  BlitRecord r{};
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  r.srcPixels = pixels;
  r.srcWidth = width;
  r.srcHeight = height;
  r.useSrcAlpha = 1;
  r.destY = destY;
  r.clipX1 = clip.x1;
  r.clipY1 = clip.y1;
  r.clipX2 = clip.x2;
  r.clipY2 = clip.y2;
  return r;
}

}  // namespace sf
