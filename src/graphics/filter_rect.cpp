/*
 * Recolours a clipped rectangle of one image by handing the shared BlitState that image as both
 * source and destination. The mask is limited and the rectangle put in order and cut to the clip;
 * then area, effects and mask are written to BlitState, which has to be done before the filter
 * kernel runs.
 */
#include "graphics/filter_rect.h"

#include <algorithm>
#include <utility>

#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/blend_kernel.h"

namespace sf {

void FilterRectInPlace(int32_t x2, FilterRectRecord record) {
  TileMask& mask = record.mask;
  const int32_t lowestOffset = ClampTileMask(mask);
  if (!record.pixels || record.mode != 0) return;
  // At this offset even a mask value of 255 weighs 0: with shift 0, 255 - 255 = 0.
  if (mask.pixels && mask.offset == lowestOffset) return;

  NormalizeClipRect(record.clipX1, record.clipY1, record.clipX2, record.clipY2, record.width,
                    record.height);
  int32_t x1 = record.x1, y1 = record.y1, y2 = record.y2;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 > record.clipX2 || x2 < record.clipX1 || y1 > record.clipY2 || y2 < record.clipY1) return;
  x1 = std::max(x1, record.clipX1);
  y1 = std::max(y1, record.clipY1);
  x2 = std::min(x2, record.clipX2);
  y2 = std::min(y2, record.clipY2);
  if (x1 > x2 || y1 > y2) return;

  // The image is both source and destination of the loops.
  const BlitArea area{x1, y1, x1, y1, x2 - x1 + 1, y2 - y1 + 1};
  SetBlitStateArea(area, record.pixels, record.width, record.pixels, record.width);
  const FinalTones tones =
      SetBlitStateEffects(record.grey, record.reverse, record.colourR, record.colourG,
                          record.colourB, record.colourAmount, record.alpha, record.toneR,
                          record.toneG, record.toneB, record.brightness, kBlendNormal);
  // PatternPosition divides by the pattern's size, which is known to be at least 1 only while
  // pixels is set.
  if (mask.pixels) SetBlitStateMask(mask, x1, y1);
  RunFilterKernel(record.alpha, record.colourAmount, tones.r, tones.g, tones.b, record.grey,
                  record.reverse, mask.pixels, mask.offset);
}

}  // namespace sf
