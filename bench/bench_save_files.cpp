// Saving a game and listing the slots: SaveToSlot's whole wall time (packing the 2,570,640-byte
// save-point image, the safety write with its flush and read-back, the rename), and reading the
// 257 slot headers from disk with the cache emptied, as the first slot list of a run does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "base/folders.h"
#include "config/gameexe_config.h"
#include "interpreter/save_files.h"
#include "interpreter/save_state_block.h"

namespace {

namespace fs = std::filesystem;

// A save folder of the process's own, removed at the end.
struct SaveFolder {
  fs::path path = fs::temp_directory_path() / ("sunfable_bench_save" + std::to_string(getpid()));
  SaveFolder() {
    sf::LoadKindFolderDefaults();
    fs::create_directories(path / sf::KindFolderTable[sf::kKindSlotSaveData]);
    std::strcpy(sf::BaseFolderTable[sf::kBaseSlotSave], path.c_str());
  }
  ~SaveFolder() { fs::remove_all(path); }
};

// A game's worth of state: mostly zero, with a spread of non-zero bytes as variables, object
// records and message windows leave it.
void FillSavePointImage() {
  std::mt19937 rng(7);
  auto* bytes = reinterpret_cast<uint8_t*>(&sf::SavePointImage);
  std::memset(bytes, 0, sizeof sf::SavePointImage);
  for (size_t i = 0; i < sizeof sf::SavePointImage; i += 1 + rng() % 64) {
    bytes[i] = static_cast<uint8_t>(rng());
  }
  sf::SavePointExists = 1;
}

void BM_SaveToSlot(benchmark::State& state) {
  SaveFolder folder;
  FillSavePointImage();
  for (auto _ : state) {
    if (sf::SaveToSlot(1, false, false) != 1) state.SkipWithError("the save was not written");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(sf::SaveStateBlock)));
}
BENCHMARK(BM_SaveToSlot)->Name("SaveToSlot")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSlotHeaders(benchmark::State& state) {
  SaveFolder folder;
  FillSavePointImage();
  sf::SaveToSlot(0, false, false);
  for (int slot = 1; slot < sf::kSaveSlotCount; ++slot) sf::CopySaveSlot(0, slot);
  for (auto _ : state) {
    sf::ClearSaveHeaderCache();
    int found = 0;
    for (int slot = 0; slot < sf::kSaveSlotCount; ++slot)
      found += sf::GetSaveHeader(slot) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * sf::kSaveSlotCount);
}
BENCHMARK(BM_ReadSlotHeaders)->Name("ReadSlotHeaders_257")->Unit(benchmark::kMicrosecond);

}  // namespace
