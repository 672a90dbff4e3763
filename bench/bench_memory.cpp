// Tracked allocation and freeing: 50,000 blocks in the two orders the engine uses them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "base/memory.h"

namespace {

constexpr int kBlocks = 50000;

// Each block is freed right after it is made: the table stays short.
void BM_MemAllocFreePairs(benchmark::State& state) {
  sf::MemStartUp();
  sf::MemTracking = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < kBlocks; ++i) {
      sf::MemBlock block;
      sf::MemAlloc(block, 64, "BENCH");
      benchmark::DoNotOptimize(block.data);
      sf::MemFree(block);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
  sf::MemReportLeaks();
  sf::MemStartUp();
}
BENCHMARK(BM_MemAllocFreePairs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// All blocks are held at once, then freed in the order they were made: the table holds 50,000.
void BM_MemAllocAllThenFree(benchmark::State& state) {
  sf::MemStartUp();
  sf::MemTracking = static_cast<int>(state.range(0));
  std::vector<sf::MemBlock> blocks(kBlocks);
  for (auto _ : state) {
    for (sf::MemBlock& block : blocks) sf::MemAlloc(block, 64, "BENCH");
    for (sf::MemBlock& block : blocks) sf::MemFree(block);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
  sf::MemReportLeaks();
  sf::MemStartUp();
}
BENCHMARK(BM_MemAllocAllThenFree)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The reference: the same blocks straight from calloc and free.
void BM_CallocFreeReference(benchmark::State& state) {
  std::vector<void*> blocks(kBlocks);
  for (auto _ : state) {
    for (void*& block : blocks) block = std::calloc(1, 64);
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) std::free(block);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_CallocFreeReference)->Unit(benchmark::kMillisecond);

}  // namespace
