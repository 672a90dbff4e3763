// The graphics command stack as a save holds it, on arbitrary bytes: the entries, the count and
// the mark are taken from the input, then the stack is replayed into real banks (the file loads
// do nothing), its thumbnail is looked up and it is cut back.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "platform/headless/headless.h"

namespace {

void NoLoad(int, const char*, int) {}
void NoLoadRect(const char*, int, int, int, int, int, int, int, int, int, int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    sf::MemStartUp();
    // The replayed bank operations blend through the tables the program builds at start-up.
    sf::BuildBlendTables();
    sf::Gameexe.early.screenWidth = 64;
    sf::Gameexe.early.screenHeight = 48;
    sf::GrpStackEngine.loadImage = NoLoad;
    sf::GrpStackEngine.loadImageRect = NoLoadRect;
    return true;
  }();
  (void)started;
  auto* stack = reinterpret_cast<uint8_t*>(&sf::LiveStateBlock.grpStackEntries);
  constexpr size_t kStackBytes = sizeof sf::LiveStateBlock.grpStackEntries + 8;
  std::memset(stack, 0, kStackBytes);
  // The input fills the stack from its end, so that short inputs set the count and the mark.
  const size_t n = std::min(size, kStackBytes);
  std::memcpy(stack + kStackBytes - n, data + (size - n), n);

  std::uint8_t table[2 * sf::kThumbnailEntrySize];
  std::memset(table, 'X', sizeof table);
  sf::ThumbnailTable = {table, 2};
  sf::BankInit(1);
  sf::GrpStackReplay();
  sf::GrpStackFindThumbnail();
  sf::GrpStackPop(3);
  sf::GrpStackTruncate(sf::GrpKeepMark);
  sf::BankFreeAll(1);
  sf::ThumbnailTable = {nullptr, 0};
  sf::platform::headless::Reset();
  return 0;
}
