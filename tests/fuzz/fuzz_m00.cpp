// Arbitrary bytes as an m00 mask file: decoded in memory, then loaded by name from the M00
// folder into a mask slot and into the mask of a mask-file transition, each mask read whole.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/folders.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "fuzz_folder.h"
#include "graphics/grp_bank_ops.h"
#include "platform/headless/headless.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"

namespace {

// Every level of the mask, so that a size without its pixels would be found.
unsigned SumLevels(const sf::MaskSlotRecord& mask) {
  const auto* levels = mask.block.As<const uint8_t>();
  if (levels == nullptr) return 0;
  unsigned sum = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(mask.width) * mask.height; ++i) sum += levels[i];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder("sunfable_fuzz_m00_");
  static const bool started = [&] {
    sf::MemStartUp();
    sf::StrCopy(sf::BaseFolderTable[0], folder.c_str(), sf::kPathSize);
    sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotData], folder.c_str(), sf::kPathSize);
    sf::LoadKindFolderDefaults();
    for (int kind = 0; kind <= sf::kScenePackKind; ++kind) sf::KindPackSlot[kind] = kind;
    std::filesystem::create_directories(folder + "/" + sf::KindFolderTable[sf::kKindSlotM00]);
    sf::Gameexe.early.screenWidth = 64;
    sf::Gameexe.early.screenHeight = 48;
    return true;
  }();
  (void)started;
  sf::platform::headless::Reset();
  const std::string path = folder + "/" + sf::KindFolderTable[sf::kKindSlotM00] + "/FUZZ.m00";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  sf::MaskSlotRecord mask{};
  sf::DecodeM00({data, size}, mask);
  unsigned sum = SumLevels(mask);
  sf::MemFree(mask.block);

  sf::MaskBankLoadFile("FUZZ", 0);
  sum += SumLevels(sf::MaskBank[0]);
  sf::MaskBankFreeAll();

  sf::WipeWorkRecord work{};
  sf::MaskLoadForWipe(work, "FUZZ.g00", 3, 4);
  sum += SumLevels(work.mask);
  sf::MemFree(work.mask.block);
  (void)sum;
  return 0;
}
