// Nearest-pixel scaling of a rectangle of a 32-bit image into a rectangle of another, with
// source alpha, constant alpha, reverse, tone with brightness and blend modes 0, 1, 2 and 4.
#pragma once

#include <cstdint>

namespace sf {

// Passed by value. Fields that count by their low byte: reverse, alpha.
struct StretchBlitRecord {
  uint32_t* dstPixels;  // null = draw nothing; the row pitch is dstWidth pixels
  int32_t dstWidth;
  int32_t dstHeight;
  int32_t dstX1, dstY1, dstX2, dstY2;  // inclusive corners in either order; never mirrored
  const uint32_t* srcPixels;           // the source block of the area below; null = nothing
  int32_t srcWidth;                    // must not be 0; not otherwise read
  int32_t srcHeight;
  int32_t useSrcAlpha;
  int32_t srcX1, srcY1, srcX2, srcY2;  // inclusive corners in source coordinates, either order
  // The part of the source that srcPixels holds: only positions inside it are read, so an image
  // held in pieces is drawn by one call per piece with the same rectangles.
  int32_t areaX, areaY;
  int32_t areaWidth;  // also the row pitch of srcPixels
  int32_t areaHeight;
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
  int32_t reverse;
  int32_t toneR, toneG, toneB;  // -255..255
  int32_t brightness;           // -255..255, folded into the tones
  int32_t alpha;                // a low byte of 0 draws nothing
  int32_t blendMode;            // 0, 1, 2 and 4 draw; any other value draws nothing
};

// One axis of a stretch: source length S and destination length D of the whole rectangles, the
// source and destination rectangles' ends, the source area and the clip. Returns 1 and writes
// the start error, the source start (counted from the area's first position), the destination
// start and the count of steps, or returns 0 and writes nothing when nothing is visible.
int SetupScaleAxis(int32_t sourceLength, int32_t destLength, int32_t srcLow, int32_t srcHigh,
                   int32_t dstLow, int32_t dstHigh, int32_t areaLow, int32_t areaHigh,
                   int32_t clipLow, int32_t clipHigh, int32_t& startError, int32_t& srcStart,
                   int32_t& dstStart, int32_t& count);

// The part of a stretch that is drawn: the lengths of the whole rectangles and, per axis, what
// SetupScaleAxis gives.
struct StretchArea {
  int32_t srcW, srcH, dstW, dstH;
  int32_t colErr, srcCol, dstCol, cols;
  int32_t rowErr, srcRow, dstRow, rows;
};

// Orders the corners of both rectangles, normalises the clip against the destination and cuts
// both axes to the source area and the clip. False when nothing is visible or a length passes
// the coordinate limit.
bool PlaceStretchArea(int32_t dstX1, int32_t dstY1, int32_t dstX2, int32_t dstY2, int32_t srcX1,
                      int32_t srcY1, int32_t srcX2, int32_t srcY2, int32_t areaX, int32_t areaY,
                      int32_t areaWidth, int32_t areaHeight, int32_t dstWidth, int32_t dstHeight,
                      int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2,
                      StretchArea& area);

// Writes the area's lengths, start errors and counts into BlitState.
void SetBlitStateStretch(const StretchArea& area);

void StretchBlit(StretchBlitRecord record);
// Draws what an opaque copy of the whole base placed at (baseX, baseY) into the clip and then
// StretchBlit (record) would leave there, writing each pixel once: a layer over a still picture
// would otherwise copy the picture and then blend over it. Only the normal blend at a constant
// alpha below 255 with no other effect, over a base that covers the clip, goes this way; anything
// else returns false and draws nothing, and the caller draws the two steps.
bool StretchBlitOverBase(const StretchBlitRecord& record, const uint32_t* basePixels,
                         int32_t baseWidth, int32_t baseHeight, int32_t baseX = 0,
                         int32_t baseY = 0);
// The same over a base that is itself drawn: what the clip filled with the pixel fill, then
// StretchBlit (base), then StretchBlit (record) would leave, each pixel written once. The base
// must be a plain opaque stretch onto the same destination (alpha 255, no other effect); its
// clip is not read, both are cut to the record's.
bool StretchBlitOverStretch(const StretchBlitRecord& record, const StretchBlitRecord& base,
                            uint32_t fill);

}  // namespace sf
