// Arbitrary bytes as a P_A_C_K archive: opened into a slot, then every entry the index names and
// a few other names are looked up and loaded.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/folders.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "fuzz_folder.h"

namespace {

constexpr int kSlot = 5;
constexpr int kKind = 13;  // a kind folder that does not exist in the fuzz folder

void Load(const char* name) {
  sf::MemBlock block;
  sf::LoadFileOrPackEntry(name, block, kKind, kSlot);
  sf::MemFree(block);
  sf::LoadFileOrPackEntryHead(name, block, kKind, kSlot, 3);
  sf::MemFree(block);
  char path[sf::kPathSize];
  int size = 0;
  uint32_t offset = 0;
  sf::PackLocateEntry(name, kSlot, 0, path, &size, &offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder("sunfable_fuzz_pack_");
  sf::StrCopy(sf::BaseFolderTable[0], folder.c_str(), sf::kPathSize);
  sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotData], folder.c_str(), sf::kPathSize);
  sf::LoadKindFolderDefaults();
  std::ofstream(folder + "/FUZZ.PAK", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  sf::PackOpen(kSlot, "FUZZ.PAK");
  const sf::PackSlotRecord& slot = sf::PackSlot[kSlot];
  for (int i = 0; i < slot.count && i < 8; ++i) {
    char name[sizeof(sf::PackEntry::name) + 1] = {};
    std::memcpy(name,
                slot.index.As<uint8_t>() + sf::kPackIndexHeaderBytes + i * sizeof(sf::PackEntry),
                sizeof(sf::PackEntry::name));
    Load(name);
  }
  for (const char* name : {"", "A", "zz", "\x82\xa0"}) Load(name);
  sf::PackCloseAll();
  return 0;
}
