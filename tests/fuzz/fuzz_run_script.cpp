// The main loop over arbitrary bytecode: the first byte picks the command-header form, the rest
// is the scene's bytecode, held in a block of exactly its size with no terminating 0, so that
// every element cut by the end must stop the scene instead of reading past it.
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (sf::MemStartUp(), true);
  (void)started;
  if (size < 1 || size > (1 << 20)) return 0;
  const int bytecodeSize = static_cast<int>(size - 1);
  const int headerSize = static_cast<int>(sizeof(sf::SeenHeader));

  sf::SceneRecord& rec = sf::LiveSceneRecord;
  sf::MemAlloc(rec.block, headerSize + bytecodeSize, "FUZZ_SCENE");
  auto* image = rec.block.As<uint8_t>();
  if (bytecodeSize > 0)
    std::memcpy(image + headerSize, data + 1, static_cast<size_t>(bytecodeSize));
  rec.header = reinterpret_cast<const sf::SeenHeader*>(image);
  rec.headerForm = (data[0] & 1) != 0 ? 1 : 2;
  rec.bytecode = image + headerSize;
  rec.size = bytecodeSize;
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  sf::InterpContext& ctx = sf::LiveStateBlock.interpContext;
  ctx.scene = 1;
  sf::WarningImageSequence = {0, 1};

  // A few frames' runs: each one after a wait or a budget end goes on from where it stopped.
  for (int run = 0; run < 4 && rec.stop == 0; ++run) {
    sf::LiveStateBlock.procState.state = sf::kProcEvent;
    sf::RunScript(ctx, rec);
  }
  sf::MemFree(rec.block);
  rec = sf::SceneRecord{};
  return 0;
}
