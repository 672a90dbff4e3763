// The set-up of turned rows several at a time: each row's span between the two edges of the
// turned picture and the source position of its first pixel with its steps. A row needs eight
// divisions whose results the next operations wait on; in vectors the rows share them. Each lane
// takes the one-row form's operations in its order (graphics/rotate_blit.cpp), and a vector
// division rounds each lane as the scalar one does, so the doubles are the same.
#pragma once

#include <cstdint>

namespace sf {

constexpr int32_t kTurnedRowLanes = 8;

// What every row of one draw shares: the centre in the source and in the destination, the
// corrected zooms, the inverse turn's sine and cosine, the clip's left edge.
struct TurnedRowFrame {
  double cx, cy, px, py, zx, zy, sinInv, cosInv, clipX1;
};

// Per row: edge A runs from (ax0, ay0) to (ax1, ay1) and edge B from (bx0, by0) to (bx1, by1) at
// the scan's height fy; y is the destination row.
struct TurnedRowEdges {
  alignas(64) double ax0[kTurnedRowLanes], ay0[kTurnedRowLanes];
  alignas(64) double ax1[kTurnedRowLanes], ay1[kTurnedRowLanes];
  alignas(64) double bx0[kTurnedRowLanes], by0[kTurnedRowLanes];
  alignas(64) double bx1[kTurnedRowLanes], by1[kTurnedRowLanes];
  alignas(64) double fy[kTurnedRowLanes], y[kTurnedRowLanes];
};

// Per row: the span xs..xe as the edges give it, before the clip, and the source position of the
// first pixel inside the clip with the steps per pixel.
struct TurnedRowSpans {
  alignas(32) int32_t xs[kTurnedRowLanes], xe[kTurnedRowLanes];
  alignas(64) double u[kTurnedRowLanes], v[kTurnedRowLanes];
  alignas(64) double du[kTurnedRowLanes], dv[kTurnedRowLanes];
};

// Rows 0 to count - 1 (count at most kTurnedRowLanes); the lanes past count may hold anything.
using TurnedRowsFn = void (*)(const TurnedRowFrame& frame, const TurnedRowEdges& edges,
                              int32_t count, TurnedRowSpans& out);

// Null where the processor or the build lacks the instructions.
TurnedRowsFn Avx2TurnedRows();
// The form of the vector level in use; null below AVX2, where the rows go one at a time.
TurnedRowsFn TurnedRowsInUse();

}  // namespace sf
