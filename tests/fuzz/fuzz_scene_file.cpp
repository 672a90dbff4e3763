// Arbitrary bytes as a scene file: located as a loose file, checked header-only, loaded in full,
// cached and taken back from the cache, and walked for its read flags and declared names. The
// packed body is scrambled first, as the loader unscrambles it, so that mutations of the input
// reach the expander as the fuzzer wrote them.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "fuzz_folder.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/read_flags.h"

namespace {

// Scrambles the bytes behind the body offset of the header, when the input has one.
void ScrambleBody(std::vector<uint8_t>& file) {
  if (file.size() < 36) return;
  int32_t bodyOffset;
  std::memcpy(&bodyOffset, file.data() + 32, sizeof bodyOffset);
  if (bodyOffset < 0) return;
  for (size_t i = static_cast<size_t>(bodyOffset); i < file.size(); ++i) {
    file[i] ^= sf::SeenBodyTable[(i - static_cast<size_t>(bodyOffset)) % 256];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder("sunfable_fuzz_scene_");
  sf::StrCopy(sf::BaseFolderTable[0], folder.c_str(), sf::kPathSize);
  sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotData], folder.c_str(), sf::kPathSize);
  sf::LoadKindFolderDefaults();
  sf::Gameexe.program.foldNameTable[0].mode = 0;
  std::vector<uint8_t> file(data, data + size);
  ScrambleBody(file);
  std::ofstream(folder + "/Seen0001.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  static auto ctx = std::make_unique<sf::InterpContext>();
  sf::SceneRecord rec;
  sf::BuildSeenLocationTable();
  sf::LoadSeen(*ctx, rec, 1, 1);
  if (sf::LoadSeen(*ctx, rec, 1, 0) != 0) {
    for (int entry : {-2, -1, 0, 99}) {
      sf::SetSeenStartPos(*ctx, 1, entry, rec);
      sf::SetScenePosition(rec, *ctx);
    }
    sf::CacheCurrentSeen(*ctx, rec);
    sf::LoadSeen(*ctx, rec, 1, 0);
  }
  sf::MemBlock info;
  sf::ReadSeenReadFlagInfo(1, &info, nullptr);
  sf::MemFree(info);
  sf::BuildNamaeControl();
  sf::MemFree(sf::NamaeControl);
  sf::ReleaseSceneData(*ctx, rec);
  return 0;
}
