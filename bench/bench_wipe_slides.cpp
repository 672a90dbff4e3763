// One frame at half time of the slide, strip and split transitions at 1280 x 720, each beside a
// FullBlit of the screen and the plain three-stream loop (bench/wipe_bench.h): plain slides and
// splits (15, 20, 112), squeezed ones (16, 118), masked strips (34) and unmasked ones (38).
#include <benchmark/benchmark.h>

#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_slides.h"
#include "wipe_bench.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTime = 1000;

void BM_WipeSlide(benchmark::State& state) {
  const wipe_bench::Screen screen(kWidth, kHeight);
  const int type = static_cast<int>(state.range(0));
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = type;
  p.effect[0] = 2;  // sideways
  p.effect[1] = 8;  // 8-pixel strips
  const auto setup = type >= 112  ? sf::WipeSetupSplit
                     : type >= 34 ? sf::WipeSetupStripSlide
                                  : sf::WipeSetupSlide;
  wipe_bench::Screen::SetUpAt(setup, kTime, kTime / 2);
  screen.Measure(state, [] { sf::WipeDraw(); });
}
BENCHMARK(BM_WipeSlide)
    ->Name("WipeSlide")
    ->Arg(15)
    ->Arg(16)
    ->Arg(20)
    ->Arg(34)
    ->Arg(38)
    ->Arg(112)
    ->Arg(118)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
