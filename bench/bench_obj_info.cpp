// The object information window at rest: RefreshDebugWindows (0) with the window open over 512
// objects in use on both sides (1,024 rows) and nothing changed, beside a memcmp of the 1,024
// object records against their snapshots, the floor of the objects' watch that runs in the same
// frame, timed in the same run (vs_memcmp = memcmp time over refresh time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/system_save_record.h"
#include "bench_debugger.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "debugger/objects/obj_info_columns.h"
#include "objects/obj_records.h"
#include "paired_timing.h"

namespace {

constexpr int kObjects = sf::kObjMaxCount;
constexpr int kRecords = kObjects * 2;

void OpenObjectWindow() {
  bench::StartBenchDebugger();
  sf::Gameexe.tables.objectMax = kObjects;
  sf::InitObjSide(0);
  sf::InitObjSide(1);
  for (int i = 0; i < kObjects; ++i) {
    sf::GetObjRecord(i, 0)->type = sf::kObjFilter;
    sf::GetObjRecord(i, 1)->type = sf::kObjFilter;
  }
  // Both sides listed with every column, as stored by an earlier opening.
  sf::DebugPlacementOf(sf::kDebugWindowSlotObjects).notStored = 0;
  sf::SystemSave.objInfoSettings = {0, 0, 0, 0, 1, -1, -1};
  for (auto& set : sf::ObjColumnSets) std::fill(std::begin(set), std::end(set), 1);
  std::fill(std::begin(sf::SystemSave.objColumnWidths), std::end(sf::SystemSave.objColumnWidths),
            60);
  sf::ToggleDebugWindow(sf::kDebugWindowSlotObjects);
  sf::RefreshDebugWindows(1);
  sf::RefreshDebugWindows(0);
}

void CloseObjectWindow() {
  bench::EndBenchDebugger();
  sf::ClearAllObjs(1);
}

// The records' snapshots as the watch takes them at the start of a frame.
std::vector<sf::ObjectRecord> TakeSnapshots() {
  std::vector<sf::ObjectRecord> snapshots(kRecords);
  for (int i = 0; i < kObjects; ++i) {
    for (int side = 0; side < 2; ++side) {
      std::memcpy(&snapshots[i * 2 + side], sf::GetObjRecord(i, side), sizeof(sf::ObjectRecord));
    }
  }
  return snapshots;
}

int CompareRecords(const std::vector<sf::ObjectRecord>& snapshots) {
  int changed = 0;
  for (int i = 0; i < kObjects; ++i) {
    for (int side = 0; side < 2; ++side) {
      changed += std::memcmp(&snapshots[i * 2 + side], sf::GetObjRecord(i, side),
                             sizeof(sf::ObjectRecord)) != 0;
    }
  }
  return changed;
}

void BM_ObjInfoIdle(benchmark::State& state) {
  OpenObjectWindow();
  const std::vector<sf::ObjectRecord> snapshots = TakeSnapshots();
  int sink = 0;
  double medianNs = 0;
  const double ratio = bench::TimeBesideReference(
      state, [] { sf::RefreshDebugWindows(0); }, [&] { sink += CompareRecords(snapshots); },
      &medianNs);
  benchmark::DoNotOptimize(sink);
  state.counters["frames_per_s"] = medianNs > 0 ? 1e9 / medianNs : 0;
  state.counters["vs_memcmp"] = ratio;
  CloseObjectWindow();
}
BENCHMARK(BM_ObjInfoIdle)->UseManualTime();

void BM_MemcmpObjRecords(benchmark::State& state) {
  OpenObjectWindow();
  const std::vector<sf::ObjectRecord> snapshots = TakeSnapshots();
  for (auto _ : state) benchmark::DoNotOptimize(CompareRecords(snapshots));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords *
                          static_cast<std::int64_t>(sizeof(sf::ObjectRecord)));
  CloseObjectWindow();
}
BENCHMARK(BM_MemcmpObjRecords);

}  // namespace
