#include "kernels/run_copies.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
    for (int32_t y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
      std::memcpy(dst, src, kWidth * 4);
      std::memcpy(dst + n - kWidth, src + n - kWidth, kWidth * 4);
    }
  }
}

constexpr RunCopyDownFn kCopyDown[kRunWidthClasses] = {CopyDown<0>, CopyDown<1>, CopyDown<2>,
                                                       CopyDown<3>, CopyDown<4>, CopyDown<5>};

}  // namespace

int RunWidthClass(int32_t n) {
  return std::min(static_cast<int>(std::bit_width(static_cast<uint32_t>(n))) - 1,
                  kRunWidthClasses - 1);
}

RunCopyDownFn RunCopyDownOfClass(int widthClass) { return kCopyDown[widthClass]; }

}  // namespace sf
