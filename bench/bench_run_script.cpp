// Bytecode steps per second of the main loop over a scene of assignments and commands that never
// wait: what one frame of a busy scenario costs per step.
#include <benchmark/benchmark.h>

#include "base/memory.h"
#include "bytecode_pieces.h"

namespace {

// Steps per run: below the budget's 10,000 steps, so that every run goes to the scene's end.
constexpr int kSteps = 9000;

void BM_RunScriptSteps(benchmark::State& state) {
  sf::MemStartUp();
  bench::InstallBenchScene(bench::AssignmentScene(kSteps));
  for (auto _ : state) bench::RunBenchScene();
  state.SetItemsProcessed(state.iterations() * kSteps);
  bench::FreeBenchScene();
}
BENCHMARK(BM_RunScriptSteps);

}  // namespace
