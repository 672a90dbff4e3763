// The nearest samples of a turned row. The row's source position steps by a constant in doubles,
// one rounded sum after another; while a coordinate stays inside one binade each of those sums
// rounds by the same amount, so position j is the start plus j times one step, exactly. The walk
// finds such stretches and samples them a vector at a time, where the sums one after another
// would wait on each other: the same positions, the same pixels.
#pragma once

#include <cstdint>

namespace sf {

// The sampled range: loU <= u < endU and loV <= v < endV, all at or above 0. Every pixel up to
// the one at column ceil(endU) - 1 of row ceil(endV) - 1 may be read.
struct NearestBox {
  double loU, endU, loV, endV;
};

// out[j] = pixels[int(v + j dv) * width + int(u + j du)] for j = 0, 1, ... while the position
// lies in the box, at most n of them; gives back how many it sampled (fewer than n: position
// that many lies outside). The caller knows that position 0 lies inside and that every product
// j du and j dv up to n and every sum is exact.
using NearestBlocksFn = int32_t (*)(const uint32_t* pixels, int32_t width, const NearestBox& box,
                                    double u, double du, double v, double dv, int32_t n,
                                    uint32_t* out);

// Null where the processor or the build lacks the instructions.
NearestBlocksFn Avx2NearestBlocks();
NearestBlocksFn Avx512NearestBlocks();
// The form of the vector level in use; null at the SSE2 level.
NearestBlocksFn NearestBlocksInUse();

// How many of the sums x += dx, at most limit, are x + j step exactly (step set): 0 where the
// first sum already leaves x's binade, or ties round by the parity of the sum.
int32_t ExactSteps(double x, double dx, int32_t limit, double& step);

// The run of a row: from (u, v) by (du, dv) over n pixels, the positions as the sums one after
// another give them, skipped while outside the box, then sampled into buffer while inside.
// Gives back the run's first index and length.
void NearestRowRun(const uint32_t* pixels, int32_t width, const NearestBox& box, double u, double v,
                   double du, double dv, int32_t n, uint32_t* buffer, int32_t& first,
                   int32_t& count);

// Short rows sampled side by side: each row's positions are its own sums one after another, as
// NearestRowRun walks them, but the rows' sums share a register's lanes, so that no row waits on
// its own last sum. Rows longer than kNearestBatchSteps gain more from NearestRowRun's stretches.
constexpr int32_t kNearestBatchRows = 16;
constexpr int32_t kNearestBatchSteps = 64;
// A batch may hold more rows than lanes: a lane that ends its row goes on with a later one.
constexpr int32_t kNearestBatchLines = 64;

// n positions from (u, v) by (du, dv), sampled into a line from column at.
struct NearestRow {
  double u, v, du, dv;
  int32_t n, at;
};

// For count rows (at most kNearestBatchLines, each at + n at most lineWidth and n at most
// kNearestBatchSteps) and steps (at least every n): columns at to at + n - 1 of line r of out
// (lines stride apart) get row r's sample at each position that lies in the box, and every other
// column up to lineWidth (and past it, short of the next line) gets 0. A row's coordinates each
// move one way, so its positions inside the box are one run, the one NearestRowRun finds.
using NearestRowsFn = void (*)(const uint32_t* pixels, int32_t width, const NearestBox& box,
                               const NearestRow* rows, int32_t count, int32_t steps,
                               int32_t lineWidth, int32_t stride, uint32_t* out);

// Null where the processor or the build lacks the instructions.
NearestRowsFn Avx2NearestRows();
NearestRowsFn Avx512NearestRows();

// Row r's run, as NearestRowRun finds it, into line r of out from column at, and 0, a transparent
// pixel, at the line's other columns up to lineWidth (and past it, short of the next line). False,
// and nothing written, where the vector level in use has no form for it, the picture is too large
// to index in 32 bits or the rows are more or longer than a batch holds.
bool NearestRowBatch(const uint32_t* pixels, int32_t width, const NearestBox& box,
                     const NearestRow* rows, int32_t count, int32_t lineWidth, int32_t stride,
                     uint32_t* out);

}  // namespace sf
