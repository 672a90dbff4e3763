// Presenting a 1280x720 frame scaled into a 1920x1080 window on the real back end (run it under
// xvfb-run): the GPU presenter beside the plain presentation in the same run, with one 64x64
// changed rectangle and with the whole frame changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gpu_present.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

namespace platform = sf::platform;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Arguments: 1 the GPU presenter, 0 the plain presentation; 1 the whole frame changed, 0 one
// 64x64 rectangle.
void BM_PresentScaled(benchmark::State& state) {
  const bool gpu = state.range(0) != 0;
  const bool whole = state.range(1) != 0;
  platform::ForceBackend(platform::Backend::kSdl);
  if (!platform::CreateMainWindow(1920, 1080, "bench")) {
    state.SkipWithError("no display: run under xvfb-run");
    platform::ForceBackend(platform::Backend::kHeadless);
    return;
  }
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 0x5A);
  const platform::FrameView frame{pixels.data(), kWidth, kHeight, kWidth * 4};
  const platform::Rect all{0, 0, kWidth, kHeight};
  const platform::Rect dirty = whole ? all : platform::Rect{608, 328, 64, 64};
  const platform::Rect target{0, 0, 1920, 1080};
  platform::GpuDrawRecord record;
  record.frame = frame;
  record.dirty = {&dirty, 1};
  record.source = all;
  record.target = target;
  std::string error;
  if (gpu && !platform::GpuPresenterCreate(kWidth, kHeight, &error)) {
    state.SkipWithError(error.c_str());
  } else {
    // The first present takes the whole frame.
    platform::PresentFrameAt(frame, {&all, 1}, all, target);
    for (auto _ : state) {
      ++pixels[(static_cast<size_t>(dirty.y) * kWidth + dirty.x) * 4];
      if (gpu) {
        platform::GpuPresenterDraw(record);
        platform::GpuPresenterPresent();
      } else {
        platform::PresentFrameAt(frame, {&dirty, 1}, all, target);
      }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["changed_pixels_per_s"] =
        benchmark::Counter(static_cast<double>(dirty.width) * dirty.height * state.iterations(),
                           benchmark::Counter::kIsRate);
  }
  platform::GpuPresenterFree();
  platform::DestroyMainWindow();
  platform::ForceBackend(platform::Backend::kHeadless);
}
BENCHMARK(BM_PresentScaled)
    ->ArgNames({"gpu", "whole"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseRealTime();

}  // namespace
