// One frame at half time of the wave, block and interval transitions at 1280 x 720, each beside
// a FullBlit of the screen and the plain three-stream loop (bench/wipe_bench.h): the wave in
// column bands of 4 and of 1 pixel (194), the blocks coming together in 16 x 16 and 4 x 4 blocks
// (190) and the strips of 8 and 1 pixels sliding in behind their fronts (220), their delays evenly
// spaced and, as the game draws them by default, at random.
#include <benchmark/benchmark.h>

#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_intervals.h"
#include "scene_effects/wipes/wipe_waves.h"
#include "wipe_bench.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTime = 1000;

void MeasureAtHalfTime(benchmark::State& state, int type, void (*setup)(), int e2, int e3, int e4) {
  const wipe_bench::Screen screen(kWidth, kHeight);
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = type;
  p.effect[1] = e2;
  p.effect[2] = e3;
  p.effect[3] = e4;
  wipe_bench::Screen::SetUpAt(setup, kTime, kTime / 2);
  screen.Measure(state, [] { sf::WipeDraw(); });
}

void BM_WipeWave(benchmark::State& state) {
  MeasureAtHalfTime(state, 194, sf::WipeSetupWave, static_cast<int>(state.range(0)), 2, 0);
}
BENCHMARK(BM_WipeWave)
    ->Name("WipeWave/194")
    ->ArgName("band")
    ->Arg(4)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_WipeBlock(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  MeasureAtHalfTime(state, 190, sf::WipeSetupBlocks, size, size, 1);
}
BENCHMARK(BM_WipeBlock)
    ->Name("WipeBlock/190")
    ->ArgName("block")
    ->Arg(16)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_WipeInterval(benchmark::State& state) {
  MeasureAtHalfTime(state, 220, sf::WipeSetupStrips, static_cast<int>(state.range(0)), 0,
                    static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WipeInterval)
    ->Name("WipeInterval/220")
    ->ArgNames({"strip", "even"})
    ->Args({8, 1})
    ->Args({1, 1})
    ->Args({8, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
