// Loading scenes: a 1 MB scene read from its file, unscrambled and expanded (beside a memcpy of
// the expanded bytes), and the scene pack's index with the read-flag counts of 10,000 scenes,
// which every restart reads again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/scene_files.h"
#include "memcpy_reference.h"
#include "support/seen_files.h"

namespace {

namespace fs = std::filesystem;

// Bytecode-like bytes: text, command bytes and small numbers.
std::vector<uint8_t> ScriptLikeBytes(size_t size) {
  // The fixed seed gives the same bytes on each run, so timings stay comparable between builds.
  std::mt19937 rng(5);
  // Lengths come from strlen below, so a word with a zero byte inside would be cut short there;
  // zeros enter the data through the number rounds instead.
  static const char* words[] = {"\x82\xa0\x82\xa2", "#\x01\x06", "\x81\x75", "$\xff", "\n\x10"};
  std::vector<uint8_t> data;
  while (data.size() < size) {
    if (rng() % 3 == 0) {
      for (int n = 0; n < 6; ++n) data.push_back(static_cast<uint8_t>(rng() % 64));
    } else {
      const char* w = words[rng() % 5];
      data.insert(data.end(), w, w + std::strlen(w));
    }
  }
  // A round adds up to six bytes and can overshoot: asked for 2048 with 2047 present, a number
  // round leaves 2053. The cut restores the exact size and may split the last word.
  data.resize(size);
  return data;
}

// A game folder under the temporary folder, removed at the end; base folders 0 and 5 point at it.
class BenchGame {
 public:
  // The process id keeps two running benchmarks apart, but two objects in one process would share
  // the folder and the global settings, so only one may live at a time.
  BenchGame()
      : path_(fs::temp_directory_path() / ("sunfable-bench-scenes-" + std::to_string(getpid()))) {
    fs::create_directories(path_ / "TXT");
    sf::LoadKindFolderDefaults();
    sf::StrCopy(sf::BaseFolderTable[0], path_.c_str(), sf::kPathSize);
    sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotData], path_.c_str(), sf::kPathSize);
    sf::Gameexe.program.foldNameTable[0].mode = 2;
    sf::SeenPackInBaseFolder = 1;
    sf::SeenPackBaseOffset = 0;
  }
  ~BenchGame() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are handed to the
    // file before a caller goes on to load it.
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
};

void BM_LoadScene1MB(benchmark::State& state) {
  BenchGame game;
  const std::vector<uint8_t> bytecode = ScriptLikeBytes(1 << 20);
  game.Write("Seen0001.txt",
             sf::test::SeenFileBuilder().Version(1010002).Bytecode(bytecode).Build());
  sf::BuildSeenLocationTable();
  auto ctx = std::make_unique<sf::InterpContext>();
  sf::SceneRecord rec;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (sf::LoadSeen(*ctx, rec, 1, 0) == 0) state.SkipWithError("the scene did not load");
    benchmark::DoNotOptimize(rec.bytecode);
    // Each load's block is released within its round, so the measured time includes the free and
    // memory does not grow with the iteration count.
    sf::MemFree(rec.block);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytecode.size()));
  // Seconds per load over seconds per copy: a 2 ms load beside a 0.1 ms memcpy gives 20, and lower
  // is better.
  state.counters["memcpy_ratio"] =
      seconds / (MemcpyNanoseconds(bytecode.data(), bytecode.size()) * 1e-9);
}
BENCHMARK(BM_LoadScene1MB)->Unit(benchmark::kMillisecond);

void BM_LoadSeenPackIndex10000Scenes(benchmark::State& state) {
  BenchGame game;
  sf::test::SeenPackWriter pack;
  const std::vector<uint8_t> scene =
      sf::test::SeenFileBuilder().Bytecode(ScriptLikeBytes(2048)).ReadFlags(40).Build();
  for (int n = 0; n < sf::kSceneCount; ++n) pack.Add(n, scene);
  game.Write("SEEN.TXT", pack.Build());
  sf::BuildSeenLocationTable();
  for (auto _ : state) {
    if (sf::LoadSeenPackIndex() == 0) state.SkipWithError("the pack index did not load");
    benchmark::DoNotOptimize(sf::ReadFlagTable.data);
  }
  // Freed once after the loop, so each round but the first loads while the previous index is still
  // held.
  sf::FreeSeenPackIndex();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sf::kSceneCount));
}
BENCHMARK(BM_LoadSeenPackIndex10000Scenes)->Unit(benchmark::kMillisecond);

}  // namespace
