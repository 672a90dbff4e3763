// Object property commands per second of the main loop: Pos sets with a motion over 512 objects,
// Tr sets and busy checks, beside the plain assignment steps of a busy scenario in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "base/memory.h"
#include "bytecode_pieces.h"
#include "config/gameexe_config.h"
#include "objects/obj_records.h"

namespace {

using bench::Lit;

// Commands per run: below the budget's 10,000 steps, so that every run goes to the scene's end.
constexpr int kCommands = 9000;
constexpr int kObjects = 512;

// A command of module 1:81 with an 8-byte header and its parameter list.
std::string ObjProp(int opcode, int overload, std::initializer_list<std::string> params) {
  std::string bytes = "#\x01\x51";
  bytes += static_cast<char>(opcode & 0xFF);
  bytes += static_cast<char>(opcode >> 8);
  bytes += static_cast<char>(params.size());
  bytes += '\0';
  bytes += static_cast<char>(overload);
  bytes += '(';
  bool first = true;
  for (const std::string& p : params) {
    if (!first) bytes += ',';
    bytes += p;
    first = false;
  }
  return bytes + ')';
}

void BM_ObjPropCommands(benchmark::State& state) {
  sf::MemStartUp();
  sf::Gameexe.tables.objectMax = kObjects;
  sf::InitObjSide(0);
  sf::InitObjSide(1);
  std::string body;
  for (int i = 0; i < kCommands / 3; ++i) {
    const int object = i % kObjects;
    body += ObjProp(1000, 1, {Lit(object), Lit(i % 640), Lit(i % 480), Lit(500), Lit(0), Lit(1)});
    body += ObjProp(1003, 0, {Lit(object), Lit(i % 256)});
    body += ObjProp(3000, 0, {Lit(object)});
  }
  bench::InstallBenchScene(body);
  for (auto _ : state) bench::RunBenchScene();
  state.SetItemsProcessed(state.iterations() * kCommands);
  bench::FreeBenchScene();
  sf::ClearAllObjs(1);
}
BENCHMARK(BM_ObjPropCommands);

// The reference: assignments and passing commands.
void BM_AssignmentSteps(benchmark::State& state) {
  sf::MemStartUp();
  bench::InstallBenchScene(bench::AssignmentScene(kCommands));
  for (auto _ : state) bench::RunBenchScene();
  state.SetItemsProcessed(state.iterations() * kCommands);
  bench::FreeBenchScene();
}
BENCHMARK(BM_AssignmentSteps);

}  // namespace
