// Bytecode steps per second of the main loop over a scene of assignments and commands that never
// wait: what one frame of a busy scenario costs per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "bytecode_pieces.h"
#include "interpreter/call_stack.h"
#include "interpreter/proc_state.h"
#include "interpreter/run_script.h"
#include "interpreter/save_state_block.h"
#include "interpreter/scene_files.h"

namespace {

using bench::Lit;
using bench::Op;
using bench::Var;
// An 8-byte header of module 1:4 opcode 4500, a command that passes without effect.
std::string PassingCommand() { return std::string("#\x01\x04\x94\x11\x00\x00\x00", 8); }

// Steps per run: below the budget's 10,000 steps, so that every run goes to the scene's end.
constexpr int kSteps = 9000;

void BM_RunScriptSteps(benchmark::State& state) {
  sf::MemStartUp();
  std::string body;
  for (int i = 0; i < kSteps / 3; ++i) {
    body += Var(0, i % 100) + Op(30) + Var(0, i % 100) + Op(0) + Lit(3);  // A[n] = A[n] + 3
    body += PassingCommand();
    body += ",";
  }
  body += '\0';

  sf::SceneRecord& rec = sf::LiveSceneRecord;
  const int headerSize = static_cast<int>(sizeof(sf::SeenHeader));
  sf::MemAlloc(rec.block, headerSize + static_cast<int>(body.size()), "BENCH_SCENE");
  auto* image = rec.block.As<uint8_t>();
  std::memcpy(image + headerSize, body.data(), body.size());
  rec.header = reinterpret_cast<const sf::SeenHeader*>(image);
  rec.headerForm = 2;
  rec.bytecode = image + headerSize;
  rec.size = static_cast<int>(body.size());
  sf::InterpContext& ctx = sf::LiveStateBlock.interpContext;
  ctx.scene = 1;
  sf::WarningImageSequence.done = 1;

  for (auto _ : state) {
    ctx.offset = 0;
    rec.stop = 0;
    sf::LiveStateBlock.procState.state = sf::kProcEvent;
    sf::RunScript(ctx, rec);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  sf::MemFree(rec.block);
  rec = sf::SceneRecord{};
}
BENCHMARK(BM_RunScriptSteps);

}  // namespace
