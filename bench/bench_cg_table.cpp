// CgTableFindByName over a 5,000-entry table with the names of an image-load sequence (event
// pictures in the scripts' lower case among backgrounds and characters the table does not hold),
// beside std::unordered_map<std::string, int>::find of the same names already upper-cased, timed
// in the same run (vs_unordered_map = lookups/s of the table over those of the map).
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/memory.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "support/cg_table_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 5000;
constexpr int kLoads = 4096;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void BM_CgTableFindByName(benchmark::State& state) {
  static const bool ready = (sf::MemStartUp(), true);
  (void)ready;
  std::vector<sf::test::CgTableSpec> cgs;
  char name[32];
  for (int i = 0; i < kEntries; ++i) {
    std::snprintf(name, sizeof name, "EV_%04d%c", i / 4, 'A' + i % 4);
    cgs.push_back({name, i, {i / 400, i / 40 % 10, i / 4 % 10, i % 4, 0}});
  }
  std::vector<std::uint8_t> file = sf::test::CgTableFileOf("CGTABLE2", cgs);
  sf::CgTableDecode(static_cast<int>(file.size()), file.data());

  // One load in four is an event picture; the others are backgrounds and characters.
  std::mt19937 rng(3);
  std::vector<std::string> loads;
  for (int i = 0; i < kLoads; ++i) {
    const int pick = static_cast<int>(rng() % kEntries);
    switch (i % 4) {
      case 0:
        std::snprintf(name, sizeof name, "ev_%04d%c", pick / 4, 'a' + pick % 4);
        break;
      case 1:
        std::snprintf(name, sizeof name, "bg_%03d", pick % 300);
        break;
      default:
        std::snprintf(name, sizeof name, "ch_%02d_%03d", pick % 40, pick % 120);
        break;
    }
    loads.emplace_back(name);
  }
  std::unordered_map<std::string, int> reference;
  for (int i = 0; i < kEntries; ++i) reference.emplace(Upper(cgs[i].name), i);
  std::vector<std::string> upperLoads;
  for (const std::string& load : loads) upperLoads.push_back(Upper(load));

  const Clock::time_point refStart = Clock::now();
  constexpr int kRefRounds = 20;
  int found = 0;
  for (int round = 0; round < kRefRounds; ++round) {
    for (const std::string& load : upperLoads) found += reference.find(load) != reference.end();
  }
  benchmark::DoNotOptimize(found);
  const double refNs =
      std::chrono::duration<double, std::nano>(Clock::now() - refStart).count() / kRefRounds;

  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    for (const std::string& load : loads)
      benchmark::DoNotOptimize(sf::CgTableFindByName(load.c_str()));
  }
  const double ns =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["lookups_per_s"] = benchmark::Counter(
      static_cast<double>(kLoads) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vs_unordered_map"] = refNs / ns;
  sf::CgTableFree();
}
BENCHMARK(BM_CgTableFindByName)->Name("CgTableFindByName")->Unit(benchmark::kMicrosecond);

}  // namespace
