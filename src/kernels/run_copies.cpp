/*
 * Copies runs of pixels down a block of rows. A single run's width is turned into a class that
 * indexes a table of loops, so the choice is made once per run and not per row. Side-by-side runs
 * go to the AVX2 form if there is one to use, else through the shared row template in four-pixel
 * chunks.
 */
#include "kernels/run_copies.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kernels/blend_vector.h"
#include "kernels/run_copies_rows.h"

namespace sf {

namespace {

template <int kClass>
void CopyDown(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride, int32_t n,
              int32_t rows) {
  constexpr int kWidth = 1 << kClass;
  if constexpr (kClass == kRunWidthClasses - 1) {
    for (int32_t y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
      std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    }
  } else if (n == kWidth) {
    for (int32_t y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
      std::memcpy(dst, src, kWidth * 4);
    }
  } else {
    // For 13 pixels in class 3 the copies take pixels 0 to 7 and 5 to 12; a width below kWidth
    // would start the second before the run.
    for (int32_t y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
      std::memcpy(dst, src, kWidth * 4);
      std::memcpy(dst + n - kWidth, src + n - kWidth, kWidth * 4);
    }
  }
}

struct PlainChunk {
  struct Reg {
    uint32_t pixels[4];
  };
  static constexpr int32_t kPixels = 4;
  static Reg Load(const uint32_t* s) {
    Reg r;
    std::memcpy(r.pixels, s, sizeof r.pixels);
    return r;
  }
  static void Store(uint32_t* d, const Reg& r) { std::memcpy(d, r.pixels, sizeof r.pixels); }
};

constexpr RunCopyDownFn kCopyDown[kRunWidthClasses] = {CopyDown<0>, CopyDown<1>, CopyDown<2>,
                                                       CopyDown<3>, CopyDown<4>, CopyDown<5>};

}  // namespace

int RunWidthClass(int32_t n) {
  // 13 has bit width 4, so class 3; 100 gives 6, capped to 5. n must be at least 1, since 0 gives
  // -1, outside kCopyDown.
  return std::min(static_cast<int>(std::bit_width(static_cast<uint32_t>(n))) - 1,
                  kRunWidthClasses - 1);
}

RunCopyDownFn RunCopyDownOfClass(int widthClass) { return kCopyDown[widthClass]; }

void CopyRowRuns(uint32_t* dst, int64_t dstStride, int64_t srcStride, const RowRun* runs,
                 int32_t count, int32_t rows) {
  // A build without AVX2 yields null even at a high enough level, hence the second check.
  const RowRunsCopyFn wide =
      BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2CopyRowRuns() : nullptr;
  if (wide != nullptr) return wide(dst, dstStride, srcStride, runs, count, rows);
  CopyRowRunsWith<PlainChunk>(dst, dstStride, srcStride, runs, count, rows);
}

}  // namespace sf
