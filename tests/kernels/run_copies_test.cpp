#include "kernels/run_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sf {
namespace {

// Every width up to past the longest fixed copy, down rows of different strides: each row gets
// exactly its run, and the pixels on either side stay as they were.
TEST(RunCopies, CopyEachWidthExactlyDownTheRows) {
  constexpr int kRows = 3, kSrcStride = 90, kDstStride = 100, kAt = 5;
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  std::vector<std::uint32_t> src(kRows * kSrcStride);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint32_t>(i * 2654435761u);
  for (int n = 1; n <= 80; ++n) {
    SCOPED_TRACE(n);
    std::vector<std::uint32_t> dst(kRows * kDstStride, kUntouched);
    CopyRunDown(dst.data() + kAt, kDstStride, src.data() + 1, kSrcStride, n, kRows);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kDstStride; ++x) {
        const bool inside = x >= kAt && x < kAt + n;
        ASSERT_EQ(dst[y * kDstStride + x], inside ? src[y * kSrcStride + 1 + x - kAt] : kUntouched)
            << x << " " << y;
      }
    }
  }
}

TEST(RunCopies, WidthClassesDoubleFromOneToTheLongRuns) {
  const int classes[][2] = {{1, 0}, {2, 1},  {3, 1},  {4, 2},   {7, 2},
                            {8, 3}, {31, 4}, {32, 5}, {5000, 5}};
  for (const auto& [n, widthClass] : classes) EXPECT_EQ(RunWidthClass(n), widthClass) << n;
}

}  // namespace
}  // namespace sf
