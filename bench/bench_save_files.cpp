// Saving a game and listing the slots: SaveToSlot's whole wall time (packing the 2,570,640-byte
// save-point image, the safety write with its flush and read-back, the rename), and reading the
// 257 slot headers from disk with the cache emptied, as the first slot list of a run does.
// SaveToSlot runs in turn with libdeflate at level 6 packing the same image and writing it with
// the same flush and rename (vs_libdeflate6 = the reference's median time over ours).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/folders.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"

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

// libdeflate's level 6 over the image, written to a temporary name, flushed and renamed.
bool DeflateAndWrite(libdeflate_compressor* compressor, std::vector<uint8_t>& packed,
                     const fs::path& folder) {
  const size_t size = libdeflate_deflate_compress(
      compressor, &sf::SavePointImage, sizeof sf::SavePointImage, packed.data(), packed.size());
  const fs::path temp = folder / "deflate_tmp.sav";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool written =
      size > 0 && write(fd, packed.data(), size) == static_cast<ssize_t>(size) && fsync(fd) == 0;
  close(fd);
  return written && std::rename(temp.c_str(), (folder / "deflate.sav").c_str()) == 0;
}

double MedianMs(std::vector<double>& ms) {
  auto middle = ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2);
  std::nth_element(ms.begin(), middle, ms.end());
  return *middle;
}

void BM_SaveToSlot(benchmark::State& state) {
  SaveFolder folder;
  FillSavePointImage();
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  std::vector<uint8_t> packed(
      libdeflate_deflate_compress_bound(compressor, sizeof sf::SavePointImage));
  const fs::path saveFolder = folder.path / sf::KindFolderTable[sf::kKindSlotSaveData];
  using Clock = std::chrono::steady_clock;
  const auto timed = [](auto&& call) {
    const Clock::time_point start = Clock::now();
    const bool ok = call();
    return ok ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1.0;
  };
  std::vector<double> saveMs, deflateMs;
  for (auto _ : state) {
    const bool deflateFirst = saveMs.size() % 2 != 0;
    const auto reference = [&] { return DeflateAndWrite(compressor, packed, saveFolder); };
    if (deflateFirst) deflateMs.push_back(timed(reference));
    saveMs.push_back(timed([] { return sf::SaveToSlot(1, false, false) == 1; }));
    if (!deflateFirst) deflateMs.push_back(timed(reference));
    if (saveMs.back() < 0 || deflateMs.back() < 0) {
      state.SkipWithError("a save was not written");
      break;
    }
    state.SetIterationTime(saveMs.back() * 1e-3);
  }
  libdeflate_free_compressor(compressor);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(sf::SaveStateBlock)));
  if (!saveMs.empty()) state.counters["vs_libdeflate6"] = MedianMs(deflateMs) / MedianMs(saveMs);
}
BENCHMARK(BM_SaveToSlot)->Name("SaveToSlot")->Unit(benchmark::kMillisecond)->UseManualTime();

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
