// Bytecode steps per second of the main loop over a scene of assignments and commands that never
// wait: what one frame of a busy scenario costs per step. Beside it, Lua 5.4 runs the same
// statements (vs_lua: Lua's time over ours, the two run in turn): the same assignments, and a
// call of a function that does nothing for each command.
#include <benchmark/benchmark.h>

#include <string>

#include "base/memory.h"
#include "bytecode_pieces.h"
#include "lua_reference.h"
#include "paired_timing.h"

namespace {

// Steps per run: below the budget's 10,000 steps, so that every run goes to the scene's end.
constexpr int kSteps = 9000;

// The Lua statements of bench::AssignmentScene(steps), round for round.
std::string LuaAssignmentScene(int steps) {
  std::string body;
  for (int i = 0; i < steps / 3; ++i) {
    const std::string n = std::to_string(i % 100);
    body += "A[" + n + "] = A[" + n + "] + 3; P()\n";
  }
  return body;
}

void BM_RunScriptSteps(benchmark::State& state) {
  sf::MemStartUp();
  bench::InstallBenchScene(bench::AssignmentScene(kSteps));
  bench::LuaReference lua("", LuaAssignmentScene(kSteps));
  state.counters["vs_lua"] = bench::TimeBesideReference(
      state, [] { bench::RunBenchScene(); }, [&] { lua.Run(1); });
  state.SetItemsProcessed(state.iterations() * kSteps);
  bench::FreeBenchScene();
}
BENCHMARK(BM_RunScriptSteps)->Name("RunScriptSteps/vs_lua")->UseManualTime();

}  // namespace
