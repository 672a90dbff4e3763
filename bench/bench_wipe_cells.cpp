// The cell transitions at 1280 x 720: one frame at half time of 280 (32 x 32 cells fading in,
// about 900 cell blits over the old picture) and of 283 (the cells spinning in), each beside a
// FullBlit of the screen and the plain three-stream loop (bench/wipe_bench.h); and the set-up of
// 8 x 8 cells in random order at 1920 x 1080 (32,400 cells).
#include <benchmark/benchmark.h>

#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_cells.h"
#include "wipe_bench.h"

namespace {

constexpr int kTime = 1000;

void BM_WipeCells(benchmark::State& state) {
  const wipe_bench::Screen screen(1280, 720);
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = static_cast<int>(state.range(0));
  p.effect[0] = 16;  // a spiral
  p.effect[1] = p.effect[2] = 32;
  p.effect[3] = 1;
  wipe_bench::Screen::SetUpAt(sf::WipeSetupCells, kTime, kTime / 2);
  screen.Measure(state, [] { sf::WipeDraw(); });
}
BENCHMARK(BM_WipeCells)
    ->Name("WipeCells")
    ->Arg(280)
    ->Arg(283)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_WipeCellSetup(benchmark::State& state) {
  const wipe_bench::Screen screen(1920, 1080);
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = 280;
  p.effect[0] = 24;
  p.effect[1] = p.effect[2] = 8;
  for (auto _ : state) {
    sf::WipeSetupCells();
    benchmark::DoNotOptimize(sf::WipeWork.cells.data);
  }
  state.counters["cells"] = sf::WipeWork.cellCount;
}
BENCHMARK(BM_WipeCellSetup)->Name("WipeCellSetup")->Unit(benchmark::kMillisecond);

}  // namespace
