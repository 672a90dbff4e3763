// The general drawing call: a whole 32-bit source image onto a 32-bit destination with every
// effect (origin, clip, source alpha, constant alpha, tile mask, grey, reverse, tint, tone,
// brightness, blend mode).
#pragma once

#include <cstdint>

#include "kernels/blit_state.h"

namespace sf {

// Passed by value. Fields that count by their low byte: grey, reverse, colour*, alpha.
struct FullBlitRecord {
  uint32_t* dstPixels;  // null = draw nothing
  int32_t dstWidth;     // also the row pitch
  int32_t dstHeight;
  const uint32_t* srcPixels;  // null = draw nothing; the whole image is drawn
  int32_t srcWidth;
  int32_t srcHeight;
  int32_t originX;  // subtracted from the destination position
  int32_t originY;
  int32_t useSrcAlpha;
  int32_t destY;
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
  TileMask mask;
  int32_t grey;
  int32_t reverse;
  int32_t colourR, colourG, colourB;
  int32_t colourAmount;
  int32_t toneR, toneG, toneB;  // -255..255: toward 0 below zero, toward 255 above
  int32_t brightness;           // -255..255, folded into the tones
  int32_t alpha;
  int32_t blendMode;
};

void FullBlit(int32_t destX, FullBlitRecord record);

// Pieces of the blit set-up that the other entry points share.

// d's colour bytes moved toward s's by the weight of a CLR_TABLE row (entry d - c at c's
// position); d's alpha byte stays.
inline uint32_t BlendColourBytes(uint32_t s, uint32_t d, const int32_t* weightRow) {
  uint32_t out = d & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = static_cast<int>(d >> shift & 0xFF);
    const int k = static_cast<int>(s >> shift & 0xFF);
    out |= static_cast<uint32_t>(c + weightRow[k - c]) << shift;
  }
  return out;
}

// The part of a whole source image that a blit draws once the image is placed with its pixel
// (originX, originY) on (destX, destY) and cut to the clip.
struct BlitArea {
  int32_t dstX, dstY;  // first destination pixel drawn
  int32_t srcX, srcY;  // the source pixel drawn there
  int32_t cols, rows;
};

// Normalises the clip against the destination and cuts the placed source to it, never reading
// the source outside its own size. False when nothing is left to draw.
bool PlaceBlitArea(int32_t destX, int32_t destY, int32_t originX, int32_t originY, int32_t srcWidth,
                   int32_t srcHeight, int32_t dstWidth, int32_t dstHeight, int32_t clipX1,
                   int32_t clipY1, int32_t clipX2, int32_t clipY2, BlitArea& area);

// Writes the area's first pixels, counts and row skips into BlitState.
void SetBlitStateArea(const BlitArea& area, const uint32_t* srcPixels, int32_t srcWidth,
                      uint32_t* dstPixels, int32_t dstWidth);

// Limits the shift to 8 and the offset to -255 << shift .. 255 in place; returns that minimum
// offset, at which a mask draws nothing. A pattern of no bytes (width or height below 1) has no
// position: it is dropped and counts as no mask.
int32_t ClampTileMask(TileMask& mask);

// (u - o) mod n, never negative: the pattern column or row of a destination coordinate.
int32_t PatternPosition(int64_t u, int64_t o, int32_t n);

// Writes the mask members of BlitState with the pattern position of destination pixel (x, y).
void SetBlitStateMask(const TileMask& mask, int64_t x, int64_t y);

// Writes the effect members of BlitState (grey, reverse, tint, constant alpha, tones) from the
// record's effect fields and returns the final tones: brightness folded in, negated for the
// subtractive mode.
struct FinalTones {
  int32_t r, g, b;
};
FinalTones SetBlitStateEffects(int32_t grey, int32_t reverse, int32_t colourR, int32_t colourG,
                               int32_t colourB, int32_t colourAmount, int32_t alpha, int32_t toneR,
                               int32_t toneG, int32_t toneB, int32_t brightness, int32_t blendMode);

}  // namespace sf
