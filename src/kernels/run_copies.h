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

inline void CopyRunDown(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride,
                        int32_t n, int32_t rows) {
  RunCopyDownOfClass(RunWidthClass(n))(dst, dstStride, src, srcStride, n, rows);
}

}  // namespace sf
