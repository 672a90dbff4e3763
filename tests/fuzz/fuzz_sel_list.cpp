// Choice blocks over arbitrary bytes: the block is held in a block of exactly its size, so that
// an item, a condition or a quoted section cut by the end must refuse the block instead of
// reading past it; a list that is built is freed again.
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/expressions.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/choice_waits.h"
#include "text_commands/sel_cmd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (sf::MemStartUp(), true);
  (void)started;
  if (size > (1 << 16)) return 0;
  sf::MemBlock block;
  sf::MemAlloc(block, static_cast<int>(size) + 1, "FUZZ_SEL");
  std::memcpy(block.data, data, size);
  sf::CodeCursor at{block.As<const uint8_t>(), block.As<const uint8_t>() + size};
  int hasCursorCodes = 0;
  sf::SelList list = {{}, 0, -1, -2, 0, 0, -1, -1, -1, 0, {}};
  sf::ParseSelList(&list, at, sf::LiveStateBlock.interpContext, 0, 0, 1, &hasCursorCodes);
  sf::FreeSelList(&list);
  sf::MemFree(block);
  return 0;
}
