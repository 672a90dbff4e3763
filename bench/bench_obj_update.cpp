// The per-frame object update of both sides with 512 front image objects, each with a running
// Pos motion, a Wave channel and a loop animation. No library does this job; the figure to watch
// is ms_per_frame (both sides), and the update allocates nothing.
#include <benchmark/benchmark.h>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/pattern_anime.h"
#include "objects/obj_display.h"
#include "objects/obj_effects.h"
#include "objects/obj_records.h"

namespace {

void SetUpObjects() {
  sf::Gameexe.tables.objectMax = sf::kObjMaxCount;
  sf::InitObjSide(0);
  sf::InitObjSide(1);
  for (int i = 0; i < sf::kObjMaxCount; ++i) {
    sf::ObjectRecord& r = *sf::GetObjRecord(i, 0);
    r.type = sf::kObjImage;
    r.params.disp = 1;
    r.params.posX = i;
    r.anime.animeMode = sf::kAnimeLoop;
    r.anime.restartRequest = 0;
    r.anime.waitTime = 30;
    r.motions[0] = {0, 1 << 30, 0, 0, 1, 0, sf::kMotionPos, 0, {100, -50, 0, 0}};
    sf::SetWaveChannel(&r.effects, 0, 1000, 0, 20, 10, 0, 0, 0);
  }
}

void BM_UpdateObjSides512(benchmark::State& state) {
  SetUpObjects();
  for (auto _ : state) {
    sf::AnimClock += 16;
    sf::AnimClockCompanion = 16;
    sf::UpdateObjSide(0);
    sf::UpdateObjSide(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * sf::kObjMaxCount);
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  sf::ClearAllObjs(1);
}
BENCHMARK(BM_UpdateObjSides512);

}  // namespace
