/*
 * Places a source image on a destination, cuts it to the clip and runs the blend kernel over what
 * is left. The set-up is split into steps that other drawers share: they limit the mask, find the
 * area, then write area, effects and mask into the one global BlitState. Because that record is
 * shared, a drawer has to fill it and run its kernel before another drawer starts.
 */
#include "graphics/full_blit.h"

#include <algorithm>

#include "graphics/draw_surface.h"
#include "kernels/blend_kernel.h"
#include "kernels/blend_tables.h"

namespace sf {

BlitStateRecord BlitState;

namespace {

// Folds the brightness into a tone; both already clamped to -255..255.
int32_t ApplyBrightness(int32_t tone, int32_t brightness) {
  // Scales the distance left to the end of the range, so the result stays within -255..255: tone 0
  // at brightness 100 gives 100, and tone 100 at brightness -255 gives 100 - 355 = -255.
  if (brightness < 0) return tone + (tone + 255) * brightness / 255;
  if (brightness > 0) return tone + (255 - tone) * brightness / 255;
  return tone;
}

// Splits a signed tone into a table row for its strength and the end it pulls towards: 55 gives
// row 200 and target 255, -55 gives row 200 and target 0.
void SetToneRow(int32_t tone, const int32_t*& row, int32_t& target) {
  row = ClrRow(tone >= 0 ? 255 - tone : 255 + tone);
  target = tone >= 0 ? 255 : 0;
}

}  // namespace

int32_t PatternPosition(int64_t u, int64_t o, int32_t n) {
  // The remainder takes the sign of the dividend: for n = 8 a difference of -3 leaves -3, which
  // becomes 5. n must not be 0.
  const int64_t r = (u - o) % n;
  return static_cast<int32_t>(r < 0 ? r + n : r);
}

bool PlaceBlitArea(int32_t destX, int32_t destY, int32_t originX, int32_t originY, int32_t srcWidth,
                   int32_t srcHeight, int32_t dstWidth, int32_t dstHeight, int32_t clipX1,
                   int32_t clipY1, int32_t clipX2, int32_t clipY2, BlitArea& area) {
  NormalizeClipRect(clipX1, clipY1, clipX2, clipY2, dstWidth, dstHeight);
  // Worked out in 64 bits, so that far-off positions and origins cannot overflow.
  int64_t x = static_cast<int64_t>(destX) - originX;
  int64_t y = static_cast<int64_t>(destY) - originY;
  if (x > clipX2 || y > clipY2) return false;

  int64_t w = srcWidth, h = srcHeight, sx = 0, sy = 0;
  // What hangs over the left edge is taken off the width and skipped in the source: x = -10 with
  // width 30 gives sx = 10, w = 20, x = 0. The clip cut below adds to the same sx.
  if (x < 0) {
    sx = -x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    sy = -y;
    h += y;
    y = 0;
  }
  if (w <= 0 || h <= 0) return false;
  if (x < clipX1) {
    sx += clipX1 - x;
    w -= clipX1 - x;
    x = clipX1;
  }
  if (y < clipY1) {
    sy += clipY1 - y;
    h -= clipY1 - y;
    y = clipY1;
  }
  if (clipX2 < x || clipY2 < y) return false;
  w = std::min<int64_t>(w, clipX2 - x + 1);
  h = std::min<int64_t>(h, clipY2 - y + 1);
  if (w <= 0 || h <= 0) return false;
  area = {static_cast<int32_t>(x),  static_cast<int32_t>(y), static_cast<int32_t>(sx),
          static_cast<int32_t>(sy), static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return true;
}

void SetBlitStateArea(const BlitArea& area, const uint32_t* srcPixels, int32_t srcWidth,
                      uint32_t* dstPixels, int32_t dstWidth) {
  BlitStateRecord& st = BlitState;
  st.srcPtr = srcPixels + static_cast<int64_t>(area.srcY) * srcWidth + area.srcX;
  st.dstPtr = dstPixels + static_cast<int64_t>(area.dstY) * dstWidth + area.dstX;
  st.cols = area.cols;
  st.rows = area.rows;
  // Skips are in bytes, from the end of one drawn row to the start of the next: 30 columns of a
  // 100-pixel row leave 280.
  st.srcSkip = (srcWidth - st.cols) * 4;
  st.dstSkip = (dstWidth - st.cols) * 4;
}

int32_t ClampTileMask(TileMask& mask) {
  if (mask.width < 1 || mask.height < 1) mask.pixels = nullptr;
  mask.shift = std::min(mask.shift & 0xFF, 8);
  // The largest mask value after the shift, negated: shift 2 gives -1020, and 255 * 4 - 1020 = 0.
  const int32_t lowestOffset = -255 * (1 << mask.shift);
  mask.offset = std::clamp(mask.offset, lowestOffset, 255);
  return lowestOffset;
}

void SetBlitStateMask(const TileMask& mask, int64_t x, int64_t y) {
  BlitStateRecord& st = BlitState;
  st.maskPixels = mask.pixels;
  st.maskWidth = mask.width;
  st.maskShift = mask.shift;
  st.maskOffset = mask.offset;
  st.maskInvert = mask.invert;
  st.maskStartCol = PatternPosition(x, mask.originX, mask.width);
  st.maskRowPtr = mask.pixels + PatternPosition(y, mask.originY, mask.height) * mask.width;
  st.maskEnd = mask.pixels + static_cast<int64_t>(mask.width) * mask.height;
}

FinalTones SetBlitStateEffects(int32_t grey, int32_t reverse, int32_t colourR, int32_t colourG,
                               int32_t colourB, int32_t colourAmount, int32_t alpha, int32_t toneR,
                               int32_t toneG, int32_t toneB, int32_t brightness,
                               int32_t blendMode) {
  BlitStateRecord& st = BlitState;
  st.reverseRow = ClrRow(255 - (reverse & 0xFF));
  st.greyRow = ClrRow(255 - (grey & 0xFF));
  // At amount 0 the tint members keep the values of an earlier call; the kernels receive the
  // amount as an argument of their own.
  if ((colourAmount & 0xFF) != 0) {
    st.colourR = colourR & 0xFF;
    st.colourG = colourG & 0xFF;
    st.colourB = colourB & 0xFF;
    st.colourRow = ClrRow(255 - (colourAmount & 0xFF));
  }
  st.alphaByte = alpha & 0xFF;
  st.alphaRow = ClrRow(st.alphaByte);

  brightness = std::clamp(brightness, -255, 255);
  int32_t* tones[3] = {&toneR, &toneG, &toneB};
  // The pointers lead to the parameters, so the loop changes the values stored and returned below.
  // The clamp keeps the row numbers in SetToneRow within 0..255, and the sign is turned only after
  // the brightness is in.
  for (int32_t* tone : tones) {
    *tone = ApplyBrightness(std::clamp(*tone, -255, 255), brightness);
    if (blendMode == kBlendSubtractive) *tone = -*tone;
  }
  st.toneR = toneR;
  st.toneG = toneG;
  st.toneB = toneB;
  SetToneRow(st.toneR, st.toneRowR, st.toneTargetR);
  SetToneRow(st.toneG, st.toneRowG, st.toneTargetG);
  SetToneRow(st.toneB, st.toneRowB, st.toneTargetB);
  return {toneR, toneG, toneB};
}

void FullBlit(int32_t destX, FullBlitRecord record) {
  TileMask& mask = record.mask;
  const int32_t lowestOffset = ClampTileMask(mask);
  const int32_t alpha = record.alpha & 0xFF;
  if (!record.srcPixels || !record.dstPixels || alpha == 0) return;
  if (mask.pixels && mask.offset == lowestOffset) return;

  BlitArea area;
  if (!PlaceBlitArea(destX, record.destY, record.originX, record.originY, record.srcWidth,
                     record.srcHeight, record.dstWidth, record.dstHeight, record.clipX1,
                     record.clipY1, record.clipX2, record.clipY2, area)) {
    return;
  }
  SetBlitStateArea(area, record.srcPixels, record.srcWidth, record.dstPixels, record.dstWidth);
  const FinalTones tones =
      SetBlitStateEffects(record.grey, record.reverse, record.colourR, record.colourG,
                          record.colourB, record.colourAmount, alpha, record.toneR, record.toneG,
                          record.toneB, record.brightness, record.blendMode);
  if (mask.pixels) SetBlitStateMask(mask, area.dstX, area.dstY);

  RunBlendKernel(record.useSrcAlpha, record.alpha, record.colourAmount, tones.r, tones.g, tones.b,
                 record.grey, record.reverse, mask.pixels, mask.offset, record.blendMode);
}

}  // namespace sf
