// A damaged save of the hostile game loaded by the program and played: the game is run once to
// save slot 1 with its looping movie playing; each input patches that save's state block (records
// of a 4-byte little-endian offset, a length byte and that many bytes), the file is packed again,
// and a run whose scene loads slot 1 plays the restored game's frames: the movie started again,
// the page printed and the button choice opened.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_game_run.h"
#include "fuzz_patches.h"
#include "support/save_file_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPolls = 300;
constexpr int kSavingPolls = 900;

std::string savePath;
std::string baselinePath;

void SaveOnce() {
  sf::test::GameFolder& game = HostileGame();
  RunHostileGame(kSavingPolls);
  savePath = game.PathOf("SAVEDATA/save001.sav");
  baselinePath = game.PathOf("baseline.sav");
  if (!fs::exists(savePath)) std::abort();
  fs::copy_file(savePath, baselinePath, fs::copy_options::overwrite_existing);
  sf::test::WriteHostileGameexe(game, "", 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SaveOnce(), true);
  (void)ready;
  fs::copy_file(baselinePath, savePath, fs::copy_options::overwrite_existing);
  const std::string fault = sf::test::PatchSaveFileBody(
      savePath, sf::test::kHostileGameCaption, [data, size](std::vector<uint8_t>& body) {
        ApplyPatchRecords(body.data(), body.size(), data, size);
      });
  if (!fault.empty()) std::abort();
  RunHostileGame(kPolls);
  return 0;
}
