// Expression evaluations per second over the bytecode of typical statements, beside the same
// statements run by Lua 5.4 (vs_lua: Lua's time over ours, in turn over batches of the same
// size) and beside the same arithmetic on a plain int array (what decoding the bytecode costs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bytecode_pieces.h"
#include "interpreter/flow/expressions.h"
#include "interpreter/vars/int_var_banks.h"
#include "lua_reference.h"
#include "paired_timing.h"

namespace {

using bench::Lit;
using bench::Op;
using bench::Var;

// Statements per timed call, so that the clock reads and Lua's call cost fade.
constexpr int kBatch = 1000;

sf::CodeCursor Cursor(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  return {data, data + bytes.size()};
}

// A[1] = A[2] + B[3] * 3
void BM_ExpressionEvalAssignment(benchmark::State& state) {
  const std::string code = Var(0, 1) + Op(30) + Var(0, 2) + Op(0) + Var(1, 3) + Op(2) + Lit(3);
  sf::LiveLocalVars().intBanks[0][2] = 5;
  sf::LiveLocalVars().intBanks[1][3] = 7;
  bench::LuaReference lua("A[2] = 5; B[3] = 7", "A[1] = A[2] + B[3] * 3");
  const auto ours = [&] {
    for (int i = 0; i < kBatch; ++i) {
      sf::CodeCursor at = Cursor(code);
      benchmark::DoNotOptimize(sf::ExecAssignment(at));
    }
  };
  state.counters["vs_lua"] = bench::TimeBesideReference(state, ours, [&] { lua.Run(kBatch); });
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ExpressionEvalAssignment)->Name("ExpressionEvalAssignment/vs_lua")->UseManualTime();

// A[0] == 1 && B[0] < 5 && C[0] != 7
void BM_ExpressionEvalCondition(benchmark::State& state) {
  const std::string code = Var(0, 0) + Op(40) + Lit(1) + Op(60) + Var(1, 0) + Op(43) + Lit(5) +
                           Op(60) + Var(2, 0) + Op(41) + Lit(7) + ")";
  sf::LiveLocalVars().intBanks[0][0] = 1;
  bench::LuaReference lua("A[0] = 1", "r = A[0] == 1 and B[0] < 5 and C[0] ~= 7");
  const auto ours = [&] {
    for (int i = 0; i < kBatch; ++i) {
      sf::CodeCursor at = Cursor(code);
      int result = 0;
      benchmark::DoNotOptimize(sf::EvalCondition(at, &result));
      benchmark::DoNotOptimize(result);
    }
  };
  state.counters["vs_lua"] = bench::TimeBesideReference(state, ours, [&] { lua.Run(kBatch); });
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ExpressionEvalCondition)->Name("ExpressionEvalCondition/vs_lua")->UseManualTime();

void BM_PlainArithmeticReference(benchmark::State& state) {
  int32_t a[4] = {0, 0, 5, 0};
  int32_t b[4] = {0, 0, 0, 7};
  int32_t c[4] = {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    a[1] = a[2] + b[3] * 3;
    const bool holds = a[0] == 1 && b[0] < 5 && c[0] != 7;
    benchmark::DoNotOptimize(holds);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainArithmeticReference);

}  // namespace
