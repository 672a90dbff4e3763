// Drawing a rectangle of a 32-bit image rotated about a centre and zoomed per axis (a negative
// zoom mirrors), with the full effect set and optional smooth (bilinear) sampling, or only
// reporting the destination rectangle it would cover.
#pragma once

#include <cstdint>

#include "kernels/blit_state.h"
#include "kernels/turned_rows.h"

namespace sf {

struct RotateBlitRecord {
  const uint32_t* srcPixels;
  int32_t srcWidth, srcHeight;
  int32_t srcX1, srcY1, srcX2, srcY2;  // inclusive; four -1 = the whole source
  int32_t centreX, centreY;            // rotation and zoom centre in source pixels
  uint32_t* dstPixels;
  int32_t dstWidth, dstHeight;
  int32_t posX, posY;                      // where the centre lands in the destination
  int32_t clipX1, clipY1, clipX2, clipY2;  // inclusive; four -1 = the whole destination
  int32_t angle;                           // tenths of a degree, clockwise on the screen
  int32_t zoomX, zoomY;                    // thousandths; 1000 = 1:1, negative mirrors
  TileMask mask;
  int32_t grey, reverse;
  int32_t colourR, colourG, colourB, colourAmount;
  int32_t toneR, toneG, toneB, brightness;
  int32_t alpha;
  int32_t blendMode;
  int32_t smooth;  // low byte: 1 = bilinear sampling, 0 = nearest
  // The covered destination rectangle goes here when all four are given (-1 when nothing is
  // drawn for want of an image, a zoom or an alpha).
  int32_t* outX1;
  int32_t* outY1;
  int32_t* outX2;
  int32_t* outY2;
  int32_t computeOnly;  // report the rectangle, draw nothing
};

// Calls RotateBlit with smooth sampling only when the game ("#MMX_ENABLE="), the player
// (MmxUseSetting), the scenario (SmoothRotateSwitch) and the caller (smoothRequest) all allow it
// and the processor can; the record's own smooth field is not read.
void RotateBlitMmxGate(RotateBlitRecord record, int32_t smoothRequest);

void RotateBlit(RotateBlitRecord record);

// The player's smooth-rotation setting; the shell writes it when it resolves the setting.
extern int MmxUseSetting;
// The scenario's smooth-rotation switch, a field of the saved game state (bound by the
// interpreter); off at every game start.
extern std::int32_t& SmoothRotateSwitch;

// 1 when the processor has the packed-integer unit that the smooth path was made for.
int DetectMmx();

// Sine and cosine per tenth of a degree, as the rotation has always computed them: pi taken as
// 3.1415 and the angle a running sum of 0.1.
extern double RotateSinTable[3600];
extern double RotateCosTable[3600];
void BuildSinCosTables();

// Geometry that the 32-bit and the byte-image rotation share.
struct RotatePoint {
  double x, y;
};

// Maps the corners (relative to the centre) forward by the angle (0..3599) and moves them by
// (px, py); out[0] is the top vertex (the lower corner number on a tie) and the others follow in
// corner order. At angle 0 the corners only move, in the order 3, 2, 1, 0 when the y zoom is
// negative.
void MapRotatedCorners(const RotatePoint corners[4], int32_t angle, bool mirrorY, double px,
                       double py, RotatePoint out[4]);

// The x of a polygon side at height fy; a side without height stands for its end point.
double RotateSideX(const RotatePoint& from, const RotatePoint& to, double fy);

// Coordinates far beyond any image are held to +-2^30 before they become integers.
int64_t TruncToCoord(double v);
int64_t CeilToCoord(double v);

// The set-up of turned rows one at a time, as the levels below AVX2 and the per-pixel rows find
// it; the vector forms of kernels/turned_rows.h match it lane by lane.
void TurnedRowsOneByOne(const TurnedRowFrame& frame, const TurnedRowEdges& edges, int32_t count,
                        TurnedRowSpans& out);

// How the rows are sampled: the run form (the normal one) or pixel by pixel with every range
// test, kept as the reference the run form is checked against. Both give the same bytes.
enum class RotateRowMode { kRuns, kPerPixel };
void SetRotateRowMode(RotateRowMode mode);

// Makes the row buffer of the effect rows hold at least n pixels; it only grows.
void GrowRotateRowBuffer(int32_t n);

// Window creation: empties the row and column buffers and marks the tables unbuilt. Shutdown:
// frees them.
void ClearRotationRowBuffer();
void FreeRotationRowBuffer();

// One smooth sample from its four neighbours (B, G, R, A words; a neighbour outside the image
// is passed as 0) at weights fx, fy in eighths (0..8): the 16-bit interpolation, saturated per
// channel. The SSE2 form gives the same bits as the scalar one.
uint32_t BilinearSampleScalar(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx,
                              int fy);
uint32_t BilinearSampleSse2(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx, int fy);

}  // namespace sf
