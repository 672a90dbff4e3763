// A run of pixels copied down a block of rows, the source and the destination each at a stride
// of its own: bands and strips a few pixels wide that slide each at their own shift. A library
// copy per row costs more than its few pixels, and a copy whose size changes from run to run
// mispredicts a branch per run; each width class is one loop of fixed copies instead.
#pragma once

#include <cstdint>

namespace sf {

// Classes 1, 2 to 3, 4 to 7, 8 to 15, 16 to 31 and longer: a class of kWidth to 2 kWidth - 1
// pixels copies kWidth pixels from each end of the run.
inline constexpr int kRunWidthClasses = 6;
int RunWidthClass(int32_t n);

// Copies n pixels (of the width class it is given for) rows times, each row strides on.
using RunCopyDownFn = void (*)(uint32_t* dst, int64_t dstStride, const uint32_t* src,
                               int64_t srcStride, int32_t n, int32_t rows);
RunCopyDownFn RunCopyDownOfClass(int widthClass);

// One run of a row of runs: width pixels at dst + at, read from src on the first row.
struct RowRun {
  const uint32_t* src;
  int32_t at;
  int32_t width;
};

// Rows of runs that lie side by side, left to right, from runs[0].at to the last run's end: row r
// of run k copies its width pixels from src + r * srcStride to dst + r * dstStride + at. A short
// run is copied a whole vector wide and the runs after it write over the excess, so a run's
// source row must read on from its start to where the runs end (as runs cut from one picture's
// rows at one horizontal place, each at a vertical shift of its own do); the runs within a
// vector of the end are copied exactly.
using RowRunsCopyFn = void (*)(uint32_t* dst, int64_t dstStride, int64_t srcStride,
                               const RowRun* runs, int32_t count, int32_t rows);
void CopyRowRuns(uint32_t* dst, int64_t dstStride, int64_t srcStride, const RowRun* runs,
                 int32_t count, int32_t rows);
// Null where the processor or the build lacks AVX2.
RowRunsCopyFn Avx2CopyRowRuns();

inline void CopyRunDown(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride,
                        int32_t n, int32_t rows) {
  RunCopyDownOfClass(RunWidthClass(n))(dst, dstStride, src, srcStride, n, rows);
}

}  // namespace sf
