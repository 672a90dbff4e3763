#include "kernels/nearest_steps.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "kernels/blend_vector.h"

namespace sf {

NearestBlocksFn NearestBlocksInUse() {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  const NearestBlocksFn wide = level >= BlendVectorLevel::kAvx512 ? Avx512NearestBlocks() : nullptr;
  if (wide != nullptr) return wide;
  return level >= BlendVectorLevel::kAvx2 ? Avx2NearestBlocks() : nullptr;
}

int32_t ExactSteps(double x, double dx, int32_t limit, double& step) {
  step = 0;
  const double a = std::fabs(x);
  // Below 1 the binades grow too narrow to pay; far above, a step would outgrow 32 bits.
  if (limit <= 0 || !(a >= 1 && a < 0x1p30) || !std::isfinite(dx)) return 0;
  if (dx == 0) return limit;
  // The magnitude steps by da: sums round alike on either side of 0.
  const double da = x > 0 ? dx : -dx;
  // a lies in [2^k, 2^(k + 1)), whose grid is 2^(k - 52): powers of two made from a's exponent.
  const uint64_t exponent = std::bit_cast<uint64_t>(a) >> 52;
  const auto power = [](uint64_t biased) { return std::bit_cast<double>(biased << 52); };
  const double ulp = power(exponent - 52), perUlp = power(2 * 1023 - (exponent - 52));
  // A step of an odd number of half units ties, and rounds by the parity of each sum.
  const double halves = 2 * std::fabs(da) * perUlp;
  if (halves < 0x1p53) {
    const auto whole = static_cast<int64_t>(halves);
    if (static_cast<double>(whole) == halves && (whole & 1) != 0) return 0;
  }
  // A sum rounds on a's grid while it lies a unit inside the binade.
  const double low = power(exponent) + ulp, high = power(exponent + 1) - ulp;
  const double next = a + da;
  if (!(next >= low && next <= high)) return 0;
  const double s = next - a;  // the rounded step, exact on one grid
  int64_t m = limit;
  if (s != 0) {
    const double room = s > 0 ? high - a : a - low;
    m = std::min<int64_t>(limit, static_cast<int64_t>(room / std::fabs(s)));
    const auto within = [&](int64_t k) {
      const double at = a + static_cast<double>(k) * s;
      return at >= low && at <= high;
    };
    while (m > 0 && !within(m)) --m;
  }
  step = x > 0 ? s : -s;
  return static_cast<int32_t>(m);
}

namespace {

// Below these the vector form's set-up costs more than the sums one after another.
constexpr int32_t kShortRow = 64;
constexpr int32_t kShortStretch = 8;
constexpr int32_t kShortWalk = 16;

}  // namespace

void NearestRowRun(const uint32_t* pixels, int32_t width, const NearestBox& box, double u, double v,
                   double du, double dv, int32_t n, uint32_t* buffer, int32_t& first,
                   int32_t& count) {
  const auto inside = [&box](double a, double b) {
    return a >= box.loU && a < box.endU && b >= box.loV && b < box.endV;
  };
  // Samples never lie left of or above the image, so truncation is the floor.
  const auto at = [pixels, width](double a, double b) {
    return pixels[static_cast<int64_t>(b) * width + static_cast<int64_t>(a)];
  };
  // The vector forms index the picture in 32 bits.
  const NearestBlocksFn blocks =
      box.endV * static_cast<double>(width) < 0x1p31 ? NearestBlocksInUse() : nullptr;
  int32_t i = 0;
  // The levels without a vector form, and short rows, whose stretches would not repay finding
  // them: the sums one after another.
  if (blocks == nullptr || n < kShortRow) {
    for (; i < n && !inside(u, v); ++i, u += du, v += dv) {
    }
    first = i;
    for (; i < n && inside(u, v); ++i, u += du, v += dv) buffer[i] = at(u, v);
    count = i - first;
    return;
  }
  first = n;
  count = 0;
  bool running = false;
  // The steps left of each coordinate's stretch: one that outlasts the other's is kept.
  int32_t leftU = 0, leftV = 0;
  double su = 0, sv = 0;
  while (i < n) {
    if (leftU == 0) leftU = ExactSteps(u, du, n - i, su);
    if (leftU > 0 && leftV == 0) leftV = ExactSteps(v, dv, n - i, sv);
    const int32_t m = std::min(leftU, leftV);
    if (m < kShortStretch) {
      // Sums one after another: one across a binade's edge, below 1 or at a tie; a short stretch
      // (near 0, where the binades hold few steps) with the sums after it. A stretch that holds
      // them too goes on past them.
      const int32_t walk = m == 0 ? 1 : std::min(n - i, kShortWalk);
      for (int32_t k = 0; k < walk; ++k, ++i, u += du, v += dv) {
        if (inside(u, v)) {
          if (!running) first = i;
          running = true;
          buffer[i] = at(u, v);
        } else if (running) {
          count = i - first;
          return;
        }
      }
      leftU = std::max(leftU - walk, 0);
      leftV = std::max(leftV - walk, 0);
      continue;
    }
    // Positions i + j of the stretch lie at u + j su, v + j sv, exactly.
    int32_t j = 0;
    for (; !running && j < m; ++j) {
      if (inside(u + j * su, v + j * sv)) {
        running = true;
        first = i + j;
        break;
      }
    }
    if (running) {
      const int32_t did =
          blocks(pixels, width, box, u + j * su, su, v + j * sv, sv, m - j, buffer + i + j);
      if (did < m - j) {
        count = i + j + did - first;
        return;
      }
    }
    i += m;
    u += m * su;
    v += m * sv;
    leftU -= m;
    leftV -= m;
  }
  count = running ? i - first : 0;
}

bool NearestRowBatch(const uint32_t* pixels, int32_t width, const NearestBox& box,
                     const NearestRow* rows, int32_t count, int32_t lineWidth, int32_t stride,
                     uint32_t* out) {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  const NearestRowsFn sample = box.endV * static_cast<double>(width) >= 0x1p31 ? nullptr
                               : level >= BlendVectorLevel::kAvx512            ? Avx512NearestRows()
                               : level >= BlendVectorLevel::kAvx2              ? Avx2NearestRows()
                                                                               : nullptr;
  if (sample == nullptr) return false;
  int32_t steps = 0;
  for (int32_t r = 0; r < count; ++r) steps = std::max(steps, rows[r].n);
  if (steps > kNearestBatchSteps || count > kNearestBatchLines) return false;
  sample(pixels, width, box, rows, count, steps, lineWidth, stride, out);
  return true;
}

}  // namespace sf
