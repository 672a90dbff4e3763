// The records shared by the blit entry points and the row loops they hand over to.
#pragma once

#include <cstdint>

namespace sf {

// An 8-bit pattern repeated over the destination as an extra alpha. Pattern byte (0, 0) lies on
// destination pixel (originX, originY); a byte m weighs clamp(((invert ? 255 - m : m) << shift)
// + offset, 0, 255).
struct TileMask {
  const uint8_t* pixels;  // width x height bytes, rows back to back; null = no mask
  int32_t shift;          // low byte, above 8 acts as 8
  int32_t offset;         // clamped to -255 << shift .. 255
  int32_t width;
  int32_t height;
  int32_t originX;
  int32_t originY;
  int32_t invert;
};

// The blend mode field of the blit records; any other value draws nothing.
enum BlendMode : int32_t {
  kBlendNormal = 0,
  kBlendAdditive = 1,
  kBlendSubtractive = 2,
  kBlendOver = 3,
  kBlendScreenTone = 4,
  kBlendRawOrRipple = 99,
};

// Loop parameters of one blit. Written by the blit entry points, read by the row loops; nothing
// in it lasts from one blit to the next.
struct BlitStateRecord {
  const uint32_t* srcPtr;  // first source pixel of the clipped area
  uint32_t* dstPtr;        // first destination pixel of the clipped area
  int32_t cols;
  int32_t rows;
  int32_t srcSkip;  // bytes from the end of a drawn row to the start of the next
  int32_t dstSkip;
  int32_t alphaByte;
  // Rows of CLR_TABLE, each pointing at its entry 0 so that a signed difference indexes it.
  const int32_t* alphaRow;    // row alphaByte
  const int32_t* greyRow;     // row 255 - grey
  const int32_t* reverseRow;  // row 255 - reverse
  int32_t colourR, colourG, colourB;
  const int32_t* colourRow;  // row 255 - tint amount
  int32_t toneR, toneG, toneB;
  const int32_t* toneRowR;  // row 255 - |tone|
  const int32_t* toneRowG;
  const int32_t* toneRowB;
  int32_t toneTargetR, toneTargetG, toneTargetB;  // 255 for a tone >= 0, else 0
  const uint8_t* maskPixels;
  int32_t maskWidth;
  int32_t maskShift;
  int32_t maskOffset;
  int32_t maskInvert;
  int32_t maskStartCol;       // pattern column of the first drawn column
  const uint8_t* maskRowPtr;  // pattern row of the current row; the loops advance it
  const uint8_t* maskEnd;     // end of the pattern, where the row pointer wraps
  // The stretch blit's geometry, apart from the full-feature loops' members above.
  const uint32_t* stretchSrcPtr;  // first source pixel drawn
  uint32_t* stretchDstPtr;        // first destination pixel drawn
  int32_t stretchSrcPitch;        // bytes from one row to the next
  int32_t stretchDstPitch;
  int32_t stretchSrcW, stretchSrcH;  // the whole normalised rectangles, not the clipped parts
  int32_t stretchDstW, stretchDstH;
  int32_t stretchColErr, stretchCols;  // start error and steps of the x axis
  int32_t stretchRowErr, stretchRows;  // the same of the y axis
};

extern BlitStateRecord BlitState;

}  // namespace sf
