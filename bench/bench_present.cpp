// Presenting a frame on the headless back end: the dirty rectangles are copied into the kept
// picture. Measured beside a memcpy of the same frame in the same run (vs_memcpy = present
// pixels/s over memcpy pixels/s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "memcpy_reference.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

namespace platform = sf::platform;
using Clock = std::chrono::steady_clock;

// Arguments: width, height, and the dirty rectangles per side (1: the whole frame; n: an n x n
// grid of rectangles covering it).
void BM_HeadlessPresent(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int grid = static_cast<int>(state.range(2));
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::Reset();
  platform::CreateMainWindow(width, height, "bench");
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x5A);
  const platform::FrameView frame{pixels.data(), width, height, width * 4};
  std::vector<platform::Rect> dirty;
  for (int row = 0; row < grid; ++row) {
    for (int column = 0; column < grid; ++column) {
      const int x = width * column / grid, y = height * row / grid;
      dirty.push_back({x, y, width * (column + 1) / grid - x, height * (row + 1) / grid - y});
    }
  }
  platform::PresentFrame(frame, dirty);  // the first present sizes the kept picture
  const double memcpyNs = MemcpyNanoseconds(pixels.data(), pixels.size());

  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    platform::PresentFrame(frame, dirty);
    benchmark::ClobberMemory();
  }
  const double presentNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(width) * height * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vs_memcpy"] = memcpyNs / presentNs;
  platform::DestroyMainWindow();
  platform::headless::Reset();
}
BENCHMARK(BM_HeadlessPresent)
    ->ArgNames({"w", "h", "grid"})
    ->Args({640, 480, 1})
    ->Args({640, 480, 16})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 16});

}  // namespace
