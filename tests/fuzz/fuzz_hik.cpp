// hik files on arbitrary bytes: parsed, their cells' images registered from a game folder that
// holds one g00 (decoded at once or on first use), the layers deep-copied with the copy's
// references added, then everything released and freed as a background slot does.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "fuzz_folder.h"
#include "graphics/g00_fs.h"
#include "scene_effects/hik.h"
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
  sf::HikData copy = hik;
  sf::HikCopyLayers(&copy, &hik);
  sf::HikAddCellRefs(&copy);
  const char* thumbnail = sf::HikFindThumbnailCell(&copy);
  sf::HikReleaseAllCells(&hik);
  sf::HikFreeLayers(&hik);
  sf::HikReleaseAllCells(&copy);
  sf::HikFreeLayers(&copy);
  return thumbnail != nullptr && sf::G00FsCountUsed() != 0 ? 1 : 0;
}
