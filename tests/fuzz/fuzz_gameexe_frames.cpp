// Gameexe.ini keys on arbitrary bytes, after the hostile game's own (later keys win), used where a
// player meets them: the program starts on them and runs the game's frames through its hik
// background, system buttons, looping movie, text pages, save, load and button choice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game_run.h"

namespace {

constexpr size_t kMaxKeys = 4096;
constexpr int kPolls = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxKeys) return 0;
  sf::test::WriteHostileGameexe(HostileGame(),
                                std::string(reinterpret_cast<const char*>(data), size) + "\r\n");
  RunHostileGame(kPolls);
  return 0;
}
