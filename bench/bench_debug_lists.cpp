// The debugger's list windows at rest: RefreshDebugWindows (0) with the preload, call variable,
// call stack, count, frame, CG table and sound windows open and nothing changed, beside a memcmp
// of as many bytes of shown copies and counters against their live values, timed in the same run
// (vs_memcmp = memcmp time over refresh time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/system_save_record.h"
#include "bench_debugger.h"
#include "debugger/host/debug_window.h"
#include "interpreter/saves/save_state_block.h"
#include "paired_timing.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "support/cg_table_writer.h"

namespace {

constexpr int kCgEntries = 200;
constexpr int kSlots[] = {43, 22, 44, 32, 15, 24, 25, 20, 21, 29, 51, 16, 49};

// The bytes the windows compare at rest: counters (live and shown) of the preload, count and
// frame windows, the call variables' and the sound windows' copies, a state byte per CG row.
constexpr std::size_t kCountersBytes = (256 + 32 + 256 + 4 * 256) * 4;
constexpr std::size_t kCopiesBytes = (16 * 64 + 40 * 4) + 5200 + 2 * 64 * 4 + 2 * kCgEntries;

void OpenWindows() {
  bench::StartBenchDebugger();
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  std::vector<sf::test::CgTableSpec> cgs;
  char name[32];
  for (int i = 0; i < kCgEntries; ++i) {
    std::snprintf(name, sizeof name, "EV_%04d", i);
    cgs.push_back({name, i, {i / 40, i / 4 % 10, i % 4, 0, 0}});
  }
  std::vector<std::uint8_t> file = sf::test::CgTableFileOf("CGTABLE2", cgs);
  sf::CgTableDecode(static_cast<int>(file.size()), file.data());
  for (int slot : kSlots) sf::ToggleDebugWindow(slot);
  sf::RefreshDebugWindows(1);
  sf::RefreshDebugWindows(0);
}

void CloseWindows() {
  bench::EndBenchDebugger();
  sf::CgTableFree();
}

struct Copies {
  std::vector<std::uint8_t> live = std::vector<std::uint8_t>(kCountersBytes + kCopiesBytes, 7);
  std::vector<std::uint8_t> shown = live;
};

int CompareCopies(const Copies& copies) {
  return std::memcmp(copies.live.data(), copies.shown.data(), copies.live.size());
}

void BM_DebugListsIdle(benchmark::State& state) {
  OpenWindows();
  Copies copies;
  int sink = 0;
  double medianNs = 0;
  const double ratio = bench::TimeBesideReference(
      state, [] { sf::RefreshDebugWindows(0); }, [&] { sink += CompareCopies(copies); }, &medianNs);
  benchmark::DoNotOptimize(sink);
  state.counters["frames_per_s"] = medianNs > 0 ? 1e9 / medianNs : 0;
  state.counters["vs_memcmp"] = ratio;
  CloseWindows();
}
BENCHMARK(BM_DebugListsIdle)->UseManualTime();

void BM_MemcmpShownCopies(benchmark::State& state) {
  Copies copies;
  for (auto _ : state) benchmark::DoNotOptimize(CompareCopies(copies));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(copies.live.size()));
}
BENCHMARK(BM_MemcmpShownCopies);

}  // namespace
