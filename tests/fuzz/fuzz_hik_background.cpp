// hik files on arbitrary bytes shown as the hostile game's background: placed, animated and drawn
// for the frames of the game's pages, its save and load and its button choice.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_game_run.h"

namespace {

constexpr size_t kMaxFile = 1 << 16;
constexpr int kPolls = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxFile) return 0;
  sf::test::GameFolder& game = HostileGame();
  sf::test::WriteHostileGameexe(game, "");
  game.AddFile("hik/haikei.hik", std::string_view(reinterpret_cast<const char*>(data), size));
  RunHostileGame(kPolls);
  return 0;
}
