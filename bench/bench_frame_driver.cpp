// The shell's own cost of a frame: one RunFrame with nothing rendered (on the virtual clock, so
// the frame's 1 ms yield costs nothing), and the present of a 1280 x 720 picture after the
// redraw decision, with one small changed rectangle and with the whole picture changed. The
// present is measured beside a memcpy of the same frame in the same run (vs_memcpy = memcpy
// time over present time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "memcpy_reference.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "render/render_frame.h"
#include "shell/frame_driver.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/window_mode.h"

namespace {

namespace platform = sf::platform;
using Clock = std::chrono::steady_clock;

void StartShell(int width, int height) {
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::SetClockSource(platform::ClockSource::kVirtual);
  platform::headless::Reset();
  platform::CreateMainWindow(width, height, "bench");
  platform::ShowMainWindow(true);
  sf::MarkMainWindowRunning();
  sf::TakeScreenSize(width, height);
  sf::TakeClientSize(width, height);
}

void StopShell() {
  if (sf::RedrawRectList.block.handle != 0) sf::MemFree(sf::RedrawRectList.block);
  sf::RedrawRectList = {};
  sf::PresentedBuffer = nullptr;
  sf::PaintMainWindow();
  platform::DestroyMainWindow();
  platform::headless::Reset();
  platform::SetClockSource(platform::ClockSource::kFollowBackend);
}

void BM_FrameWithoutRendering(benchmark::State& state) {
  StartShell(640, 480);
  for (auto _ : state) sf::RunFrame();
  StopShell();
}
BENCHMARK(BM_FrameWithoutRendering);

// Argument: the side of the changed square (0: the whole picture).
void BM_PresentAfterRedrawDecision(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  const int side = static_cast<int>(state.range(0));
  StartShell(kWidth, kHeight);
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 0x5A);
  sf::PresentedBuffer = pixels.data();
  sf::PlacePicture();
  sf::RequestFullRedraw();
  sf::FrameRenderedFlag = 1;
  sf::RedrawIfNeeded();
  sf::PaintMainWindow();  // the first present takes the whole picture
  if (side > 0) {
    sf::MemFree(sf::RedrawRectList.block);
    sf::RedrawRectList = {};
    sf::PushRedrawRect(sf::RedrawRectList, 600, 300, 600 + side - 1, 300 + side - 1);
  }
  const double memcpyNs = MemcpyNanoseconds(pixels.data(), pixels.size());

  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    sf::FrameRenderedFlag = 1;
    sf::RedrawIfNeeded();
    sf::PaintMainWindow();
    benchmark::ClobberMemory();
  }
  const double presentNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["vs_memcpy"] = memcpyNs / presentNs;
  StopShell();
}
BENCHMARK(BM_PresentAfterRedrawDecision)->ArgName("side")->Arg(16)->Arg(0);

}  // namespace
