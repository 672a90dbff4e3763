// The save family's files on arbitrary bytes: the same bytes as "read.sav", the global save and
// a game save, each read as the engine reads it at start, for a slot list and for a load.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "fuzz_folder.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/vars/global_vars.h"

namespace {

void Put(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(std::filesystem::path(FuzzFolder("fuzz_save_files")) / "SAVEDATA" / name,
                    std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    sf::LoadKindFolderDefaults();
    std::strcpy(sf::BaseFolderTable[sf::kBaseSlotSave], FuzzFolder("fuzz_save_files").c_str());
    std::filesystem::create_directories(std::filesystem::path(FuzzFolder("fuzz_save_files")) /
                                        "SAVEDATA");
    sf::MemAlloc(sf::ReadFlagTable, sf::kSceneCount * 4, "ReadFlagTable");
    for (int scene = 0; scene < 40; ++scene) sf::ReadFlagTable.As<int32_t>()[scene] = scene * 3;
    sf::AllocReadFlags();
    sf::SaveEnabledFlag = 1;
    sf::Gameexe.program.saveThumbnail = {4, 0, 0};  // thumbnails up to the screen size
    return true;
  }();
  (void)ready;
  Put("read.sav", data, size);
  Put("save999.sav", data, size);
  Put("save000.sav", data, size);
  sf::ReadReadFlagFile();
  sf::ReadGlobalSave();
  sf::FreeMStrVars();
  sf::ClearSaveHeaderCache();
  sf::GetSaveHeader(0);
  static std::vector<uint8_t> body(sizeof(sf::SaveStateBlock));
  sf::LoadSaveBody(body.data(), 0);
  sf::MemBlock pixels;
  sf::LoadSaveThumbnail(0, nullptr, nullptr, &pixels, nullptr);
  sf::MemFree(pixels);
  return 0;
}
