#include "kernels/nearest_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace sf {
namespace {

// Every stretch ExactSteps grants is what the sums one after another give, position by position,
// from starts on either side of 0 and steps either way, small, large and near a binade's edge.
TEST(ExactSteps, GrantsOnlyWhatTheSumsOneAfterAnotherGive) {
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> start(-1500, 1500), step(-3, 3);
  int granted = 0;
  for (int round = 0; round < 4000; ++round) {
    double x = start(rng), dx = step(rng);
    if (round % 4 == 1) dx = std::ldexp(dx, -30);          // a step below the grid
    if (round % 4 == 2) x = std::ldexp(1.0, 9) - dx * 40;  // crossing 512 soon
    double s = 0;
    const int32_t m = ExactSteps(x, dx, 3000, s);
    granted += m > 0;
    double sum = x;
    for (int32_t j = 1; j <= m; ++j) {
      sum += dx;
      ASSERT_EQ(sum, x + j * s) << x << " + " << j << " x " << dx;
    }
  }
  EXPECT_GT(granted, 2000);
}

TEST(ExactSteps, RefusesTiesSmallMagnitudesAndSteppingOutOfTheBinade) {
  double s = 0;
  // A step of half a unit of 1000's grid rounds by the parity of each sum.
  const double unit = std::ldexp(1.0, 9 - 52);
  EXPECT_EQ(ExactSteps(1000.0, 3.5 * unit, 100, s), 0);
  EXPECT_EQ(ExactSteps(0.75, 0.01, 100, s), 0);
  EXPECT_EQ(ExactSteps(1023.5, 1.0, 100, s), 0);
  EXPECT_EQ(ExactSteps(1000.0, 1.0, 100, s), 23);
  EXPECT_EQ(s, 1.0);
  EXPECT_EQ(ExactSteps(-600.0, -0.5, 10, s), 10);
  EXPECT_EQ(s, -0.5);
  EXPECT_EQ(ExactSteps(700.0, 0.0, 64, s), 64);
}

}  // namespace
}  // namespace sf
