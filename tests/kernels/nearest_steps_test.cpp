#include "kernels/nearest_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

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

// NearestRowRun's row against the sums one after another: the same run, pixel for pixel.
testing::AssertionResult SameAsTheSums(const std::vector<uint32_t>& picture, int width,
                                       const NearestBox& box, double u, double v, double du,
                                       double dv, int32_t n) {
  std::vector<uint32_t> got(n);
  int32_t first = 0, count = 0;
  NearestRowRun(picture.data(), width, box, u, v, du, dv, n, got.data(), first, count);
  const auto inside = [&] { return u >= box.loU && u < box.endU && v >= box.loV && v < box.endV; };
  int32_t i = 0;
  for (; i < n && !inside(); ++i, u += du, v += dv) {
  }
  const int32_t from = i;
  for (; i < n && inside(); ++i, u += du, v += dv) {
    const uint32_t expected = picture[static_cast<int>(v) * width + static_cast<int>(u)];
    if (got[i] != expected) return testing::AssertionFailure() << "pixel " << i;
  }
  if (count != i - from || (count > 0 && first != from)) {
    return testing::AssertionFailure()
           << "run " << first << "+" << count << " for " << from << "+" << i - from;
  }
  return testing::AssertionSuccess();
}

// Pixels numbered from 1, so that each tells where it lies.
std::vector<uint32_t> Numbered(int w, int h) {
  std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
  std::iota(picture.begin(), picture.end(), 1u);
  return picture;
}

// check(level) at every vector level here; the best level again afterwards.
template <class Check>
void AtEveryLevel(Check&& check) {
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    check(static_cast<int>(level));
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

// Rows at every vector level against the sums one after another. Steps of a third and the like
// put the sums a unit or so either side of whole numbers, where a position taken from any other
// sum than the walk's own shows as the next pixel; starts on both sides of the picture and of 0,
// rows that leave it through each edge, and coordinates that cross binades.
TEST(NearestRowRun, SamplesWhatTheSumsOneAfterAnotherGive) {
  constexpr int kW = 1500, kH = 5, kN = 1300;
  const std::vector<uint32_t> picture = Numbered(kW, kH);
  const double steps[] = {1.0 / 3, -1.0 / 3, 0.1, 2.0 / 7, -0.7, 1.0000001, 3.0 / 11, 1.5};
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> along(-60, kW + 60), across(-0.5, kH + 0.5),
      drift(-0.004, 0.004);
  AtEveryLevel([&](int level) {
    for (int round = 0; round < 400; ++round) {
      // Mostly whole starts, so that the sums come back to whole numbers.
      const double du = steps[round % 8];
      const double dv = round % 3 == 0 ? 0.0 : round % 3 == 1 ? drift(rng) : 1.0 / (round - 300);
      double u = along(rng), v = across(rng);
      if (round % 4 != 0) u = std::round(u), v = std::round(v);
      const NearestBox box{round % 5 == 0 ? 7.0 : 0.0, round % 7 == 0 ? kW - 9.0 : kW, 0, kH};
      ASSERT_TRUE(SameAsTheSums(picture, kW, box, u, v, du, dv, kN))
          << "round " << round << " level " << level;
    }
  });
}

// A narrow picture crossed steeply: a row's pixels lie on two picture rows yet within a vector's
// reach in memory, running back along each row while moving down, so the lowest is neither the
// first nor the last.
TEST(NearestRowRun, SamplesANarrowPictureAcrossItsRows) {
  constexpr int kW = 20, kH = 20;
  const std::vector<uint32_t> picture = Numbered(kW, kH);
  const NearestBox box{0, kW, 0, kH};
  const double rows[][4] = {
      {19.9, 16.5, -0.2, 0.0625}, {19.9, 16.25, -0.1, 0.03125}, {16.1, 16.5, 0.2, 0.0625}};
  AtEveryLevel([&](int level) {
    for (const auto& [u, v, du, dv] : rows) {
      ASSERT_TRUE(SameAsTheSums(picture, kW, box, u, v, du, dv, 80))
          << u << "," << v << " level " << level;
    }
  });
}

// Rows along the picture's last row up to its last pixel, from each place within a vector of its
// end: the samples near the end come from the pixels and nothing past them is read (the picture
// ends where its allocation does, so a read past it stops the sanitized build).
TEST(NearestRowRun, ReadsNothingPastThePicture) {
  constexpr int kW = 40, kH = 3;
  const std::vector<uint32_t> picture = Numbered(kW, kH);
  const NearestBox box{0, kW, 0, kH};
  AtEveryLevel([&](int level) {
    for (const double du : {1.0, 0.5}) {
      for (int start = kW - 34; start < kW; ++start) {
        ASSERT_TRUE(SameAsTheSums(picture, kW, box, start, kH - 1, du, 0, 2 * kW))
            << start << " level " << level;
      }
    }
  });
}

// Batches of rows sampled side by side at every level that has the form, against each row's run
// as NearestRowRun finds it: the run at its columns, 0 at the line's other columns and short of
// the next line, nothing written past the last line. Up to a batch's rows, more than a vector's
// lanes, so that lanes go on from one row to another; rows of every length from none to a batch's
// longest, starting inside and outside the box, leaving it, crossing 0 and a binade, and one whose
// step is not a number; boxes of whole numbers and, in the last rounds, of fractions.
TEST(NearestRowBatch, EachLineHoldsItsRowsRunAndTransparentPixelsAround) {
  constexpr int kW = 600, kH = 40;
  static constexpr uint32_t kUntouched = 0xDEADBEEF;
  const std::vector<uint32_t> picture = Numbered(kW, kH);
  const double steps[] = {1.0 / 3, -1.0 / 3, 0.7071, -0.7071, 1.0, 0.0, 2.0 / 7, -1.5};
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> along(-20, kW + 20), across(-3, kH + 3);
  int batched = 0;
  AtEveryLevel([&](int level) {
    for (int round = 0; round < 400; ++round) {
      const double part = round >= 300 ? 0.5 : 0.0;
      const NearestBox box{(round % 3 == 0 ? 5.0 : 0.0) + part,
                           (round % 4 == 0 ? 520.0 : kW) - part, part,
                           (round % 5 == 0 ? 30.0 : kH) - part};
      const auto count = static_cast<int32_t>(1 + rng() % kNearestBatchLines);
      NearestRow rows[kNearestBatchLines];
      int32_t lineWidth = 0;
      for (int32_t r = 0; r < count; ++r) {
        NearestRow& row = rows[r];
        row.u = std::round(along(rng));
        row.v = across(rng);
        if (round % 6 == 1) row.u = 510 + r;  // across 512
        row.du = steps[(round + r) % 8];
        row.dv = steps[(round + 3 * r) % 8] / 4;
        if (round == 7 && r == 1) row.du = std::nan("");
        row.n = static_cast<int32_t>(rng() % (kNearestBatchSteps + 1));
        row.at = static_cast<int32_t>(rng() % 9);
        lineWidth = std::max(lineWidth, row.at + row.n + static_cast<int32_t>(rng() % 3));
      }
      const int32_t stride = lineWidth + 5;
      std::vector<uint32_t> out(static_cast<size_t>(count) * stride, kUntouched);
      if (!NearestRowBatch(picture.data(), kW, box, rows, count, lineWidth, stride, out.data())) {
        continue;
      }
      ++batched;
      for (int32_t r = 0; r < count; ++r) {
        const NearestRow& row = rows[r];
        std::vector<uint32_t> run(static_cast<size_t>(row.n) + 1);
        int32_t first = 0, taken = 0;
        NearestRowRun(picture.data(), kW, box, row.u, row.v, row.du, row.dv, row.n, run.data(),
                      first, taken);
        std::vector<uint32_t> expected(static_cast<size_t>(lineWidth), 0);
        std::copy(run.begin() + first, run.begin() + first + taken,
                  expected.begin() + row.at + first);
        const auto line = out.begin() + r * stride;
        ASSERT_EQ(std::vector<uint32_t>(line, line + lineWidth), expected)
            << "round " << round << " row " << r << " level " << level;
        // Short of the next line, past lineWidth, transparent too.
        if (r + 1 < count) {
          ASSERT_TRUE(
              std::all_of(line + lineWidth, line + stride, [](uint32_t p) { return p == 0; }))
              << "round " << round << " row " << r << " level " << level;
        }
      }
      ASSERT_TRUE(std::all_of(out.end() - (stride - lineWidth), out.end(),
                              [](uint32_t p) { return p == kUntouched; }));
    }
  });
  if (BestBlendVectorLevel() >= BlendVectorLevel::kAvx2) {
    EXPECT_GT(batched, 0);
  }
}

}  // namespace
}  // namespace sf
