#include "kernels/stretch_gather.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

using StretchGatherTest = test::VectorLevelTest;

// Rows squeezed and stretched by steps near 1, 2 and beyond a vector's reach, each row ending at
// its last column read, so that a load past it leaves the allocation; the tail lengths cover
// every lane count of a block.
TEST_P(StretchGatherTest, PicksTheColumnsAndReadsNothingPastTheLast) {
  struct Step {
    int source, dest;
  };
  const StretchGatherRowFn gather = StretchGatherRowInUse();
  for (const Step step :
       {Step{1, 1}, Step{17, 16}, Step{2, 1}, Step{31, 16}, Step{3, 1}, Step{5, 7}, Step{1, 3}}) {
    for (int n = 1; n <= 70; ++n) {
      std::vector<int32_t> columns(n);
      for (int i = 0; i < n; ++i) columns[i] = 3 + i * step.source / step.dest;
      const int32_t length = columns[n - 1] + 1;
      // A bare allocation: no spare capacity for a stray load to land in.
      const std::unique_ptr<uint32_t[]> row(new uint32_t[length]);
      for (int32_t x = 0; x < length; ++x) row[x] = 0x01000193u * static_cast<uint32_t>(x + 1);
      std::vector<uint32_t> run(n), expected(n);
      ScalarStretchGatherRow(row.get(), columns.data(), n, expected.data());
      gather(row.get(), columns.data(), n, run.data());
      ASSERT_EQ(run, expected) << step.source << "/" << step.dest << " n " << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StretchGatherTest, ::testing::ValuesIn(test::VectorLevelsHere()),
                         test::VectorLevelName);

}  // namespace
}  // namespace sf
