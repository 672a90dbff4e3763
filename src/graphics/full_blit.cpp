#include "graphics/full_blit.h"

#include <algorithm>

#include "graphics/draw_surface.h"
#include "kernels/blend_kernel.h"
#include "kernels/blend_tables.h"

namespace sf {

BlitStateRecord BlitState;

namespace {

// (u - o) mod n, never negative.
int32_t PatternPosition(int64_t u, int64_t o, int32_t n) {
  const int64_t r = (u - o) % n;
  return static_cast<int32_t>(r < 0 ? r + n : r);
}

// Folds the brightness into a tone; both already clamped to -255..255.
int32_t ApplyBrightness(int32_t tone, int32_t brightness) {
  if (brightness < 0) return tone + (tone + 255) * brightness / 255;
  if (brightness > 0) return tone + (255 - tone) * brightness / 255;
  return tone;
}

void SetToneRow(int32_t tone, const int32_t*& row, int32_t& target) {
  row = ClrRow(tone >= 0 ? 255 - tone : 255 + tone);
  target = tone >= 0 ? 255 : 0;
}

}  // namespace

void FullBlit(int32_t destX, FullBlitRecord record) {
  TileMask& mask = record.mask;
  mask.shift = std::min(mask.shift & 0xFF, 8);
  const int32_t lowestOffset = -255 * (1 << mask.shift);
  mask.offset = std::clamp(mask.offset, lowestOffset, 255);

  const int32_t alpha = record.alpha & 0xFF;
  if (!record.srcPixels || !record.dstPixels || alpha == 0) return;
  if (mask.pixels && mask.offset == lowestOffset) return;
  // A pattern without bytes has no position; such a mask draws nothing.
  if (mask.pixels && (mask.width < 1 || mask.height < 1)) return;

  NormalizeClipRect(record.clipX1, record.clipY1, record.clipX2, record.clipY2, record.dstWidth,
                    record.dstHeight);
  int64_t x = static_cast<int64_t>(destX) - record.originX;
  int64_t y = static_cast<int64_t>(record.destY) - record.originY;
  if (x > record.clipX2 || y > record.clipY2) return;

  int64_t w = record.srcWidth, h = record.srcHeight, sx = 0, sy = 0;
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
  if (w <= 0 || h <= 0) return;
  if (x < record.clipX1) {
    sx += record.clipX1 - x;
    w -= record.clipX1 - x;
    x = record.clipX1;
  }
  if (y < record.clipY1) {
    sy += record.clipY1 - y;
    h -= record.clipY1 - y;
    y = record.clipY1;
  }
  if (record.clipX2 < x || record.clipY2 < y) return;
  w = std::min<int64_t>(w, record.clipX2 - x + 1);
  h = std::min<int64_t>(h, record.clipY2 - y + 1);
  if (w <= 0 || h <= 0) return;

  BlitStateRecord& st = BlitState;
  st.srcPtr = record.srcPixels + sy * record.srcWidth + sx;
  st.dstPtr = record.dstPixels + y * record.dstWidth + x;
  st.cols = static_cast<int32_t>(w);
  st.rows = static_cast<int32_t>(h);
  st.srcSkip = (record.srcWidth - st.cols) * 4;
  st.dstSkip = (record.dstWidth - st.cols) * 4;

  st.reverseRow = ClrRow(255 - (record.reverse & 0xFF));
  st.greyRow = ClrRow(255 - (record.grey & 0xFF));
  const int32_t colourAmount = record.colourAmount & 0xFF;
  if (colourAmount != 0) {
    st.colourR = record.colourR & 0xFF;
    st.colourG = record.colourG & 0xFF;
    st.colourB = record.colourB & 0xFF;
    st.colourRow = ClrRow(255 - colourAmount);
  }
  st.alphaByte = alpha;
  st.alphaRow = ClrRow(alpha);

  const int32_t brightness = std::clamp(record.brightness, -255, 255);
  int32_t* tones[3] = {&record.toneR, &record.toneG, &record.toneB};
  for (int32_t* tone : tones) {
    *tone = ApplyBrightness(std::clamp(*tone, -255, 255), brightness);
    if (record.blendMode == kBlendSubtractive) *tone = -*tone;
  }
  st.toneR = record.toneR;
  st.toneG = record.toneG;
  st.toneB = record.toneB;
  SetToneRow(st.toneR, st.toneRowR, st.toneTargetR);
  SetToneRow(st.toneG, st.toneRowG, st.toneTargetG);
  SetToneRow(st.toneB, st.toneRowB, st.toneTargetB);

  if (mask.pixels) {
    st.maskPixels = mask.pixels;
    st.maskWidth = mask.width;
    st.maskShift = mask.shift;
    st.maskOffset = mask.offset;
    st.maskInvert = mask.invert;
    st.maskStartCol = PatternPosition(x, mask.originX, mask.width);
    st.maskRowPtr = mask.pixels + PatternPosition(y, mask.originY, mask.height) * mask.width;
    st.maskEnd = mask.pixels + static_cast<int64_t>(mask.width) * mask.height;
  }

  RunBlendKernel(record.useSrcAlpha, record.alpha, record.colourAmount, record.toneR, record.toneG,
                 record.toneB, record.grey, record.reverse, mask.pixels, mask.offset,
                 record.blendMode);
}

}  // namespace sf
