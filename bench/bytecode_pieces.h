// Bytecode pieces for the interpreter benchmarks, written out from the encoding (the benchmarks
// do not link the test fixtures).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"

namespace bench {

// "$" 0xFF and the value, little-endian.
inline std::string Lit(int32_t value) {
  std::string bytes = "$\xFF";
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}
// "$" bank "[" index "]".
inline std::string Var(int bank, int32_t index) {
  return "$" + std::string(1, static_cast<char>(bank)) + "[" + Lit(index) + "]";
}
// "\" code.
inline std::string Op(int code) { return {'\\', static_cast<char>(code)}; }

// An 8-byte header of module 1:4 opcode 4500, a command that passes without effect.
inline std::string PassingCommand() { return std::string("#\x01\x04\x94\x11\x00\x00\x00", 8); }

// steps / 3 rounds of A[n] = A[n] + 3, a passing command and a comma: the plain steps of a busy
// scenario.
inline std::string AssignmentScene(int steps) {
  std::string body;
  for (int i = 0; i < steps / 3; ++i) {
    body += Var(0, i % 100) + Op(30) + Var(0, i % 100) + Op(0) + Lit(3);
    body += PassingCommand();
    body += ",";
  }
  return body;
}

// Puts the bytecode (a NUL appended) into the live scene record as scene 1, ready to run from
// its start.
inline void InstallBenchScene(std::string body) {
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
  sf::LiveStateBlock.interpContext.scene = 1;
  sf::WarningImageSequence.done = 1;
}

// Runs the installed scene from its start to its end or the step budget.
inline void RunBenchScene() {
  sf::LiveStateBlock.interpContext.offset = 0;
  sf::LiveSceneRecord.stop = 0;
  sf::LiveStateBlock.procState.state = sf::kProcEvent;
  sf::RunScript(sf::LiveStateBlock.interpContext, sf::LiveSceneRecord);
}

inline void FreeBenchScene() {
  sf::MemFree(sf::LiveSceneRecord.block);
  sf::LiveSceneRecord = sf::SceneRecord{};
}

}  // namespace bench
