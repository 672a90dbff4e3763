/*
 * Keeps the target image and clip shared by a frame's drawers, and builds fill and filter records
 * that copy the target's pointer and size when called, so a record does not follow later changes
 * of the target.
 */
#include "graphics/draw_surface.h"

#include <utility>

namespace sf {

DrawSurfaceRecord DrawSurface{};
DrawClipRect DrawClip{};

void NormalizeClipRect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t width,
                       int32_t height) {
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    x1 = 0;
    y1 = 0;
    x2 = width - 1;
    y2 = height - 1;
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Each corner is cut on one side only, so a rectangle off the image stays inverted: at width
  // 640, x 700 to 800 becomes 700 to 639, which callers read as empty.
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= width) x2 = width - 1;
  if (y2 >= height) y2 = height - 1;
}

FillRectRecord DrawSurfaceFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               const DrawClipRect& clip) {
  FillRectRecord r{};
  r.pixels = DrawSurface.pixels;
  r.width = DrawSurface.width;
  r.height = DrawSurface.height;
  r.x1 = x1;
  r.y1 = y1;
  r.x2 = x2;
  r.y2 = y2;
  r.clipX1 = clip.x1;
  r.clipY1 = clip.y1;
  r.clipX2 = clip.x2;
  r.clipY2 = clip.y2;
  return r;
}

FilterRectRecord DrawSurfaceFilter(int32_t x1, int32_t y1, int32_t y2, const DrawClipRect& clip) {
  FilterRectRecord r{};
  r.pixels = DrawSurface.pixels;
  r.width = DrawSurface.width;
  r.height = DrawSurface.height;
  r.x1 = x1;
  r.y1 = y1;
  r.y2 = y2;
  r.clipX1 = clip.x1;
  r.clipY1 = clip.y1;
  r.clipX2 = clip.x2;
  r.clipY2 = clip.y2;
  return r;
}

}  // namespace sf
