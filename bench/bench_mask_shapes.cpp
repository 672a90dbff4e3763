// The set-up of the mask shapes the pattern transitions draw once when they start (the clock
// wipe with 32 blades, the closing bands, the concentric rectangles and the random blocks of
// 24 x 24 pixels) over a whole 1920 x 1080 screen, beside a memset of the same mask bytes timed
// in the same run. Each must stay well inside one 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/maths.h"
#include "base/memory.h"
#include "scene_effects/wipes/mask_shapes.h"

namespace {

using Clock = std::chrono::steady_clock;

double MemsetMilliseconds(std::size_t bytes) {
  std::vector<std::uint8_t> mask(bytes);
  constexpr int kRuns = 20;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRuns; ++i) {
    std::memset(mask.data(), i, bytes);
    benchmark::DoNotOptimize(mask.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRuns;
}

void BM_MaskShape(benchmark::State& state) {
  static const bool ready = (sf::MemStartUp(), true);
  (void)ready;
  const int shape = static_cast<int>(state.range(0));
  constexpr int kWidth = 1920, kHeight = 1080;
  // The arguments the set-ups pass when the effect values are 0 (the fan at its most blades).
  const int param1 = shape == sf::kMaskRandomBlocks ? 24 : 0;
  const int param2 = shape == sf::kMaskRandomBlocks ? 24
                     : shape == sf::kMaskFan        ? static_cast<int>(state.range(1))
                                                    : 0;
  sf::SeedCrtRandom(1);
  sf::MaskImage mask{};
  const double memsetMs = MemsetMilliseconds(static_cast<std::size_t>(kWidth) * kHeight);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    sf::MaskDrawShape(shape, param1, mask, kWidth, kHeight, 0, param2, 0);
    benchmark::ClobberMemory();
    sf::MemFree(mask.block);
    mask = {};
  }
  const double setupMs =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / state.iterations();
  state.counters["ms_per_setup"] = setupMs;
  state.counters["memset_ms"] = memsetMs;
}
BENCHMARK(BM_MaskShape)
    ->Name("MaskShape")
    ->ArgNames({"shape", "blades_exp"})
    ->Args({sf::kMaskFan, 0})
    ->Args({sf::kMaskFan, 3})
    ->Args({sf::kMaskCloseTopBottom, 0})
    ->Args({sf::kMaskConcentric, 0})
    ->Args({sf::kMaskRandomBlocks, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
