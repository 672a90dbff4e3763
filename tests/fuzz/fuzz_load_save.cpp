// A damaged save state block loaded into the running game: the demo game runs headless until it
// holds a save point, and each input patches that image (records of a 4-byte little-endian
// offset, a length byte and that many bytes) before the load's checks. An image they accept is
// applied as a load applies it, and the restored game runs a few frames, where the restored
// clocks, waits and positions are first used.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz_folder.h"
#include "fuzz_patches.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/single_instance.h"
#include "shell/frame_driver.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/window_mode.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kImageSize = sizeof(sf::SaveStateBlock);
constexpr int kFramesAfterLoad = 6;

std::string modulePath;
// The image the patches start from: the demo's save point, taken once.
std::unique_ptr<sf::SaveStateBlock> baseline = std::make_unique<sf::SaveStateBlock>();
std::unique_ptr<sf::SaveStateBlock> image = std::make_unique<sf::SaveStateBlock>();

// The program from its start to a running main window, as the entry starts it.
void StartProgram() {
  sf::ResetAppStart();
  sf::ResetDisplay();
  sf::ResetFramePacing();
  sf::ResetInput();
  sf::ResetPresentation();
  sf::platform::headless::Reset();
  sf::StartUpApp(modulePath.c_str(), "", 0);
  if (sf::InitInstance() != 1) std::abort();
}

bool Running() { return sf::AppStart.running != 0 && sf::AppStart.shutdownDone == 0; }

void SetUp() {
  const fs::path game = fs::path(FuzzFolder("sunfable_fuzz_load_save_")) / "game";
  fs::copy(SUNFABLE_DEMO_DIR, game, fs::copy_options::recursive);
  // The settings store and the user's folders stay inside the fuzz folder.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const fs::path folder = game / name;
    fs::create_directories(folder);
    setenv(name, folder.c_str(), 1);
  }
  sf::platform::ForceBackend(sf::platform::Backend::kHeadless);
  // The game's saves are thrown away with the folder: no input waits for the disk.
  sf::platform::SetDiskFlushes(false);
  sf::platform::SetInstanceFolder((game / "instances").string());
  modulePath = (game / "game.exe").string();
  StartProgram();
  // Into the start scene's counting loop, inside its subroutine's wait.
  for (int frame = 0; frame < 40 && Running(); ++frame) sf::RunFrame();
  if (!Running()) std::abort();
  std::memcpy(baseline.get(), sf::SavePointExists != 0 ? &sf::SavePointImage : &sf::LiveStateBlock,
              kImageSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUp(), true);
  (void)ready;
  std::memcpy(image.get(), baseline.get(), kImageSize);
  ApplyPatchRecords(reinterpret_cast<uint8_t*>(image.get()), kImageSize, data, size);
  if (!sf::ValidateLoadedState(*image)) return 0;
  if (!Running()) StartProgram();
  sf::ApplyLoadedSave(image.get(), 0, false);
  for (int frame = 0; frame < kFramesAfterLoad && Running(); ++frame) sf::RunFrame();
  return 0;
}
