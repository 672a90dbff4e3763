// Taking a save point: the 2,570,640-byte copy of the live block with the S strings packed into
// it, reported beside a memcpy of the same bytes. A save point may come at every message.
#include <benchmark/benchmark.h>

#include <cstring>

#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "memcpy_reference.h"

namespace {

void BM_TakeSavePoint(benchmark::State& state) {
  sf::VarBankSizes[sf::kVarBankS] = sf::kStrBankSize;
  // A game's worth of strings: every fourth S variable holds a short text.
  for (int i = 0; i < sf::kStrBankSize; i += 4)
    sf::WriteStrVar(i, "save point text", sf::kVarBankS);
  const double memcpyNs =
      MemcpyNanoseconds(&sf::LiveStateBlock, &sf::SavePointImage, sizeof(sf::SaveStateBlock));
  for (auto _ : state) {
    sf::TakeSavePoint(static_cast<int>(sf::SavePointKind::kMessage), nullptr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(sf::SaveStateBlock)));
  state.counters["memcpy_us"] = memcpyNs / 1000.0;
  for (int i = 0; i < sf::kStrBankSize; i += 4) sf::WriteStrVar(i, nullptr, sf::kVarBankS);
}
BENCHMARK(BM_TakeSavePoint)->Name("TakeSavePoint")->Unit(benchmark::kMicrosecond);

void BM_MemcpySaveStateBlock(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(&sf::SavePointImage, &sf::LiveStateBlock, sizeof(sf::SaveStateBlock));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(sf::SaveStateBlock)));
}
BENCHMARK(BM_MemcpySaveStateBlock)->Name("memcpy_2570640")->Unit(benchmark::kMicrosecond);

}  // namespace
