// Storing a finished page in the message backlog:
//
// MsgBkStoreAll/1: one window with 80 records (the common case: a 2,640-byte entry in its
// position's work slot), beside a memcpy of the same entry bytes (vs_memcpy, memcpy time over
// store time: at least 0.5, within 2x), with allocs_per_store (own blocks per store: 0).
// MsgBkStoreAll/4: four windows with 200 records each (6,480-byte entries in own blocks), beside
// memcpy of the four entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "paired_timing.h"
#include "text/msg_backlog.h"
#include "text/msg_windows.h"

namespace {

void StartEngine() {
  sf::MemStartUp();
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  sf::GameexeResetWindows(640, 480);
}

// Own blocks among the entries the ring holds.
int OwnBlocks() {
  int count = 0;
  for (const sf::MemBlock& ring : sf::MsgBkWork.rings) {
    const auto* slots = ring.As<const sf::MsgBkSlot>();
    if (slots == nullptr) continue;
    for (int p = 0; p < sf::kMsgBkRingSize; ++p) count += slots[p].block.handle != 0 ? 1 : 0;
  }
  return count;
}

void MsgBkStoreAllBench(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  const int records = windows == 1 ? 80 : 200;
  StartEngine();
  sf::InitMsgBk();
  for (int window = 0; window < windows; ++window) {
    sf::InitMsgWin(window);
    sf::MsgWinWorks[window].used = 1;
    sf::MsgWinWorks[window].requested = 1;
    for (int i = 0; i < records; ++i) {
      sf::AppendMsgStoreOfWin(window, 0, (i % 25) * 24, (i / 25) * 24, 24, 0x82A0 + i % 80, 0, 0,
                              255, -1, 0);
    }
  }
  const size_t entryBytes = sizeof(sf::MsgBkEntry) + sizeof(sf::MsgStoreRecord) * records;
  std::vector<std::uint8_t> source(entryBytes * windows, 1), target(entryBytes * windows);
  // The first store allocates the work block and the rings; the runs after it are timed.
  sf::MsgBkStoreAll(0);
  const int ownBefore = OwnBlocks();
  int64_t stores = 0;
  const double ratio = bench::TimeBesideReference(
      state,
      [&] {
        sf::MsgBkStoreAll(0);
        ++stores;
      },
      [&] {
        for (int window = 0; window < windows; ++window) {
          std::memcpy(target.data() + entryBytes * window, source.data() + entryBytes * window,
                      entryBytes);
        }
        benchmark::DoNotOptimize(target.data());
      });
  state.counters["vs_memcpy"] = ratio;
  if (windows == 1) {
    const int64_t written = std::min<int64_t>(stores, sf::kMsgBkRingSize);
    state.counters["allocs_per_store"] =
        written > 0 ? static_cast<double>(OwnBlocks() - ownBefore) / static_cast<double>(written)
                    : 0;
  }
  sf::FreeMsgBk();
  sf::FreeAllMsgWins();
}
BENCHMARK(MsgBkStoreAllBench)->Name("MsgBkStoreAll")->Arg(1)->Arg(4)->UseManualTime();

}  // namespace
