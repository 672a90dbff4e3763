// One frame of a full-screen g00 background while it scrolls: the slot's update (position from
// the scroll) and its draw onto a frame of the screen's size, beside a memcpy of the frame timed
// in the same run (vs_memcpy = pixels/s of the frame over pixels/s of the copy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/image_banks.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "memcpy_reference.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "support/game_folder.h"
#include "support/image_writers.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_HaikeiDraw(benchmark::State& state) {
  static const bool ready = (sf::MemStartUp(), sf::BuildBlendTables(), true);
  (void)ready;
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  // The background is wider and taller than the screen, so that it can scroll.
  const int imageW = width + 256, imageH = height + 144;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(imageW) * imageH);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  }
  sf::test::GameFolder folder;
  folder.AddFile("G00/haikei.g00", sf::test::G00Type0File(imageW, imageH, pixels));
  folder.UseAsDataFolder();
  sf::Gameexe.early.screenWidth = width;
  sf::Gameexe.early.screenHeight = height;
  sf::BankInit(1);
  sf::G00FsInit();
  sf::HaikeiInitSlots();
  sf::HaikeiSetSlot("haikei", nullptr, 0, -1, 0, 0, 0, 0, 0);
  std::vector<std::uint32_t> frame(static_cast<size_t>(width) * height);
  sf::DrawSurface = {frame.data(), width, height};
  sf::DrawClip = {0, 0, width - 1, height - 1};
  sf::AnimClock = 0;

  const double memcpyNs = MemcpyNanoseconds(pixels.data(), frame.data(), frame.size() * 4);
  const Clock::time_point start = Clock::now();
  int toX = 0;
  for (auto _ : state) {
    // Back and forth across the image, a 60 fps frame at a time.
    if (sf::HaikeiIsScrolling(0) == 0) {
      toX = toX == 0 ? 256 : 0;
      sf::HaikeiStartScroll(0, 4000, toX, toX * 144 / 256, 1, 1, 0, 0);
    }
    sf::AnimClock += 16;
    sf::HaikeiStepScroll(0);
    sf::HaikeiUpdate(0, 1);
    sf::HaikeiDraw(0);
    benchmark::ClobberMemory();
  }
  const double frameNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(width) * height * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vs_memcpy"] = memcpyNs / frameNs;

  sf::HaikeiFreeSlots();
  sf::G00FsFreeAll();
  sf::BankFreeAll(1);
  sf::DrawSurface = {};
}
BENCHMARK(BM_HaikeiDraw)
    ->Name("HaikeiDraw")
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

}  // namespace
