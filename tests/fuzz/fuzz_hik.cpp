// hik files on arbitrary bytes: parsed, their cells' images registered from a game folder that
// holds one g00 (decoded at once or on first use), the animation started and stepped over a few
// frames with its target raised, the layers laid out and the passed cells released, the layers
// deep-copied with the copy's references added and the animation state mirrored, then
// everything released and freed as a background slot does.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "fuzz_folder.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "kernels/blend_tables.h"
#include "scene_effects/hik/hik.h"
#include "support/image_writers.h"

namespace {

// The game folder with "G00/cell.g00", made once.
void PrepareFolder() {
  static const bool done = [] {
    const std::string& folder = FuzzFolder("sunfable_fuzz_hik_");
    sf::StrCopy(sf::BaseFolderTable[0], folder.c_str(), sf::kPathSize);
    sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotData], folder.c_str(), sf::kPathSize);
    sf::LoadKindFolderDefaults();
    std::filesystem::create_directories(folder + "/G00");
    const std::vector<uint32_t> pixels(4 * 3, 0xFF336699u);
    const std::vector<uint8_t> g00 = sf::test::G00Type0File(4, 3, pixels);
    std::ofstream(folder + "/G00/cell.g00", std::ios::binary)
        .write(reinterpret_cast<const char*>(g00.data()), static_cast<std::streamsize>(g00.size()));
    sf::Gameexe.early.screenWidth = 640;
    sf::Gameexe.early.screenHeight = 480;
    sf::G00FsInit();
    sf::BuildBlendTables();
    static std::vector<uint32_t> frame(64 * 48);
    sf::DrawSurface = {frame.data(), 64, 48};
    sf::DrawClip = {-1, -1, -1, -1};
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  PrepareFolder();
  sf::HikData hik{};
  sf::HikClearRecord(&hik);
  hik.state = 1;
  sf::HikParse(data, static_cast<int>(size), &hik, "fuzz.hik");
  sf::HikLoadCells(&hik, size % 2 == 0 ? -1 : 0, -1, 0);
  sf::HikPrepareSteps(&hik);
  sf::HikStart(&hik, static_cast<int>(size % 4) - 1);
  for (int frame = 0; frame < 8; ++frame) {
    sf::AnimClock += frame * 37;
    sf::HikAnimStep(&hik, sf::AnimClock);
    sf::HikResetLayerRects(&hik);
    sf::HikLayoutLayers(&hik, -frame, frame, 64, 48);
    sf::HikReleasePassedCells(&hik);
    sf::HikInvalidate(&hik);
    sf::HikDrawLayers(&hik);
    sf::HikEndFrameRects(&hik);
    if (frame % 3 == 2) ++hik.targetStep;
  }
  const int waiting = sf::HikIsAnimWaiting(&hik);
  sf::HikData copy = hik;
  sf::HikCopyLayers(&copy, &hik);
  sf::HikAddCellRefs(&copy);
  sf::HikCopyAnimState(&hik, &copy);
  const char* thumbnail = sf::HikFindThumbnailCell(&copy);
  sf::HikReleaseAllCells(&hik);
  sf::HikFreeLayers(&hik);
  sf::HikReleaseAllCells(&copy);
  sf::HikFreeLayers(&copy);
  return thumbnail != nullptr && waiting == 7 ? 1 : 0;
}
