// The set-up of turned rows several at a time: each row's span between the two edges of the
// turned picture and the source position of its first pixel with its steps. A row needs eight
// divisions, three deep, that the operations after them wait on: in vectors the rows share the
// divider, and the rows of a group are found before any is used, so their divisions overlap. Each
// lane takes the one-row form's operations in its order (graphics/rotate_blit.cpp), and a vector
// division rounds each lane as the scalar one does, so the doubles are the same.
#pragma once

#include <cstdint>

namespace sf {

// Rows found together, a whole number of the widest registers: the divisions of a whole small
// turned picture overlap one another.
constexpr int32_t kTurnedRowGroup = 32;

// What every row of one draw shares: the centre in the source and in the destination, the
// corrected zooms, the inverse turn's sine and cosine, the clip's left edge.
struct TurnedRowFrame {
  double cx, cy, px, py, zx, zy, sinInv, cosInv, clipX1;
};

// Per row: edge A runs from (ax0, ay0) to (ax1, ay1) and edge B from (bx0, by0) to (bx1, by1) at
// the scan's height fy; y is the destination row.
struct TurnedRowEdges {
  alignas(64) double ax0[kTurnedRowGroup], ay0[kTurnedRowGroup];
  alignas(64) double ax1[kTurnedRowGroup], ay1[kTurnedRowGroup];
  alignas(64) double bx0[kTurnedRowGroup], by0[kTurnedRowGroup];
  alignas(64) double bx1[kTurnedRowGroup], by1[kTurnedRowGroup];
  alignas(64) double fy[kTurnedRowGroup], y[kTurnedRowGroup];
};

// Per row: the span xs..xe as the edges give it, before the clip, and the source position of the
// first pixel inside the clip with the steps per pixel.
struct TurnedRowSpans {
  alignas(32) int32_t xs[kTurnedRowGroup], xe[kTurnedRowGroup];
  alignas(64) double u[kTurnedRowGroup], v[kTurnedRowGroup];
  alignas(64) double du[kTurnedRowGroup], dv[kTurnedRowGroup];
};

// Rows 0 to count - 1 (count at most kTurnedRowGroup); the rows after count, up to a whole
// register, may hold anything.
using TurnedRowsFn = void (*)(const TurnedRowFrame& frame, const TurnedRowEdges& edges,
                              int32_t count, TurnedRowSpans& out);

// Null where the processor or the build lacks the instructions.
TurnedRowsFn Avx2TurnedRows();
TurnedRowsFn Avx512TurnedRows();
// The form of the vector level in use; null below AVX2, where the rows go one at a time.
TurnedRowsFn TurnedRowsInUse();

}  // namespace sf
