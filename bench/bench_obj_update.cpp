// The per-frame object update of both sides with 512 front image objects of 8 patterns, each with a
// running Pos motion, a Wave channel and a loop animation. No library does this job; the figure to
// watch is ms_per_frame (both sides), and the update allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/pattern_anime.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_display.h"
#include "objects/obj_effects.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "support/game_folder.h"
#include "support/image_writers.h"

namespace {

// Every object shows the same picture of 8 patterns (16 x 16 cells), loaded from a game folder.
void SetUpObjects(sf::test::GameFolder& folder) {
  std::vector<sf::test::ChipChunkSpec> cells;
  for (std::uint32_t p = 0; p < 8; ++p) {
    cells.push_back(
        {0, 0, 1, 16, 16, std::vector<std::uint32_t>(16 * 16, 0xFF000000u | p * 0x1F1F1Fu)});
  }
  folder.AddFile("G00/walk8.g00", sf::test::G00CellsFile(cells));
  folder.UseAsDataFolder();
  sf::G00FsInit();
  sf::Gameexe.tables.objectMax = sf::kObjMaxCount;
  sf::InitObjSide(0);
  sf::InitObjSide(1);
  for (int i = 0; i < sf::kObjMaxCount; ++i) {
    sf::LoadObjFile(i, 0, 0, "walk8", -1, nullptr, nullptr, 0);
    sf::ObjectRecord& r = *sf::GetObjRecord(i, 0);
    r.params.disp = 1;
    r.params.posX = i;
    sf::ObjStartAnime(i, 0, sf::kAnimeLoop, 0, 30, 0, 0, 0, 0, 0);
    r.motions[0] = {0, 1 << 30, 0, 0, 1, 0, sf::kMotionPos, 0, {100, -50, 0, 0}};
    sf::SetWaveChannel(&r.effects, 0, 1000, 0, 20, 10, 0, 0, 0);
  }
}

void BM_UpdateObjSides512(benchmark::State& state) {
  sf::test::GameFolder folder;
  SetUpObjects(folder);
  // A few frames first: the loop animation must move the pattern, or the frames measured would
  // show a still picture.
  for (int frame = 0; frame < 5; ++frame) {
    sf::AnimClock += 16;
    sf::AnimClockCompanion = 16;
    sf::UpdateObjSide(0);
  }
  if (sf::GetObjRecord(0, 0)->type != sf::kObjImage || sf::GetObjRecord(0, 0)->params.patNo == 0) {
    state.SkipWithError("the picture did not load or its patterns did not move");
    return;
  }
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
  sf::G00FsFreeAll();
}
BENCHMARK(BM_UpdateObjSides512);

}  // namespace
