#include "kernels/run_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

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

// Runs side by side, each from its own row of one picture, at every vector level: widths from one
// pixel to past two vectors, where the runs end within a vector of the span's end and where the
// whole span is narrower than a vector, down a block of rows and the rows left over. Each pixel
// of the span comes from its own run; the pixels on either side stay as they were.
TEST(RunCopies, RowRunsSideBySideCopyEachRunFromItsOwnRow) {
  constexpr int kStride = 200, kPictureRows = 60, kDstStride = 180, kRows = 21;
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  std::vector<std::uint32_t> picture(kPictureRows * kStride);
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const std::vector<std::vector<int>> layouts = {
      {4, 8, 4, 4, 12, 16, 48, 8, 4},
      {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 19, 20, 1, 3, 2, 1},
      {5, 3, 7},
      {2},
      {30, 6},
  };
  std::mt19937 rng(3);
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (const std::vector<int>& widths : layouts) {
      constexpr int kAt = 3, kSrcX = 7;
      std::vector<RowRun> runs;
      std::vector<int> shifts;
      int x = kAt;
      for (int w : widths) {
        shifts.push_back(static_cast<int>(rng() % (kPictureRows - kRows)));
        runs.push_back({picture.data() + shifts.back() * kStride + kSrcX + (x - kAt), x, w});
        x += w;
      }
      std::vector<std::uint32_t> dst(kRows * kDstStride, kUntouched);
      CopyRowRuns(dst.data(), kDstStride, kStride, runs.data(), static_cast<int>(runs.size()),
                  kRows);
      for (int y = 0; y < kRows; ++y) {
        size_t k = 0;
        for (int i = 0; i < kDstStride; ++i) {
          while (k < runs.size() && i >= runs[k].at + runs[k].width) ++k;
          const bool inside = i >= kAt && i < x;
          const std::uint32_t expected =
              inside ? picture[(y + shifts[k]) * kStride + kSrcX + (i - kAt)] : kUntouched;
          ASSERT_EQ(dst[y * kDstStride + i], expected)
              << "level " << static_cast<int>(level) << " runs " << runs.size() << " at " << i
              << " row " << y;
        }
      }
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

}  // namespace
}  // namespace sf
