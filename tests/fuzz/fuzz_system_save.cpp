// Arbitrary bytes as the system save file "<program name>.sav" in a save folder: read as at
// window creation, so that every check runs before anything is taken over the record.
#include <cstdint>
#include <fstream>
#include <string>

#include "base/folders.h"
#include "base/sjis_string.h"
#include "fuzz_folder.h"
#include "platform/files.h"
#include "shell/startup_init.h"
#include "shell/system_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder("sunfable_fuzz_system_save_");
  sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotSave], folder.c_str(), sf::kPathSize);
  sf::LoadKindFolderDefaults();
  sf::StrCopy(sf::ProgramName, "FUZZ", sf::kProgramNameSize);
  sf::SaveEnabledFlag = 1;
  char path[sf::kPathSize];
  sf::BuildPath(path, sf::kBaseSlotSave, sf::kKindSlotSaveData, nullptr);
  sf::CreateFolderPath(path);
  sf::BuildPath(path, sf::kBaseSlotSave, sf::kKindSlotSaveData, "FUZZ.sav");
  std::ofstream(sf::platform::ResolvePath(path), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  sf::ReadSystemSave();
  return 0;
}
