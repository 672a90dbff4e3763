// LoadFlagIni of a developer's large "flag.ini": 200,000 entries with their comments (about 20 MB),
// which a debug-mode start reads before the first frame, beside a memcpy of the file's bytes timed
// in the same run (vs_memcpy = memcpy time over load time). The load should stay well under a
// second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "debugger/flags/flag_ini.h"
#include "paired_timing.h"
#include "shell/engine_hooks.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 200000;

std::string LargeFlagIni() {
  std::string text;
  char line[160];
  for (int i = 0; i < kEntries; ++i) {
    std::snprintf(line, sizeof line,
                  "A[%d]:%d:route %05d flag, set when the heroine's %d-th choice was taken  "
                  "; checked by scenes %d and %d\r\n",
                  i % 2000, i % 20, i, i % 7, i % 9000, (i + 17) % 9000);
    text += line;
  }
  return text;
}

void BM_FlagIniLoad(benchmark::State& state) {
  sf::InstallEngineHooks();
  sf::MemStartUp();
  sf::DebugMsgRingInit();
  sf::DebugModeFlag = 1;
  const fs::path folder = fs::temp_directory_path() / "sunfable_bench_flag_ini";
  fs::create_directories(folder);
  const std::string text = LargeFlagIni();
  std::ofstream(folder / "flag.ini", std::ios::binary) << text;
  std::memset(sf::BaseFolderTable, 0, sizeof sf::BaseFolderTable);
  sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotDebugLog], folder.c_str(), sf::kPathSize);

  std::vector<char> copy(text.size());
  const double ratio = bench::TimeBesideReference(
      state,
      [] {
        sf::FreeFlagIni();
        sf::LoadFlagIni();
      },
      [&] { std::memcpy(copy.data(), text.data(), text.size()); });
  state.counters["entries"] = sf::FlagIniTable.entryCount;
  state.counters["vs_memcpy"] = ratio;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));

  sf::FreeFlagIni();
  sf::DebugMsgRingFree();
  sf::DebugModeFlag = 0;
  std::memset(sf::BaseFolderTable, 0, sizeof sf::BaseFolderTable);
  fs::remove_all(folder);
}
BENCHMARK(BM_FlagIniLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
