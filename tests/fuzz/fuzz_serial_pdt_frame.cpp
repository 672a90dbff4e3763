// Arbitrary bytes as a frame file of the serial PDT animations: loaded as a g00 and as a pdt,
// expanded and compressed, then drawn plainly, stretched and tiled into a small bank.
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
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "platform/headless/headless.h"
#include "scene_effects/frame_anims/frame_anim_draw.h"
#include "scene_effects/frame_anims/frame_anims.h"

namespace {

constexpr int kBank = 2;

void Write(const std::string& path, const uint8_t* data, size_t size) {
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the loader opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Every way the slot's image can be drawn into the bank.
void DrawSlot(int slot) {
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0, kind = 0;
  // Holds the pixels when they have to be decoded first; `pixels` then points into this block, so
  // it is freed only after the last draw.
  sf::MemBlock decoded;
  const int held = sf::SerialPdtGetSlotImage(slot, &pixels, &width, &height, &kind);
  if (held == 2 && sf::SerialPdtDecodeSlotTemp(slot, decoded, &width, &height, &kind) > 0) {
    pixels = decoded.As<const uint8_t>();
  }
  if (pixels != nullptr) {
    const int32_t whole[4] = {-1, -1, -1, -1};
    const int32_t part[4] = {1, 1, 5, 3};
    // Starts left of the 16 x 12 bank, so stretching and tiling have to clip. `part` can likewise
    // reach past the image, whose size comes from the input.
    const int32_t dest[4] = {-3, 2, 14, 11};
    sf::SerialPdtDrawPlain(kBank, -2, 1, whole, pixels, width, height, kind, 0);
    sf::SerialPdtDrawPlain(kBank, 3, 3, part, pixels, width, height, kind, 0);
    sf::SerialPdtDrawStretch(kBank, dest, whole, pixels, width, height, kind, 0);
    sf::SerialPdtDrawTiled(dest, kBank, 7, 5, pixels, width, height, kind, 0);
  }
  sf::MemFree(decoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder("sunfable_fuzz_serial_pdt_");
  // Runs once per process, on the first input. The kind folder names must be loaded before the
  // loop below can create the directories.
  static const bool started = [&] {
    sf::MemStartUp();
    sf::BuildBlendTables();
    sf::StrCopy(sf::BaseFolderTable[0], folder.c_str(), sf::kPathSize);
    sf::StrCopy(sf::BaseFolderTable[sf::kBaseSlotData], folder.c_str(), sf::kPathSize);
    sf::LoadKindFolderDefaults();
    for (int kind : {sf::kKindSlotG00, sf::kKindSlotPdt}) {
      std::filesystem::create_directories(folder + "/" + sf::KindFolderTable[kind]);
    }
    sf::Gameexe.early.screenWidth = 16;
    sf::Gameexe.early.screenHeight = 12;
    sf::SerialPdtInitFrames();
    sf::SerialPdtInitChannels();
    return true;
  }();
  (void)started;
  sf::platform::headless::Reset();
  // The same bytes get two names, so that "FUZZ" exists only as a g00 and "FUZZP" only as a pdt.
  Write(folder + "/" + sf::KindFolderTable[sf::kKindSlotG00] + "/FUZZ.g00", data, size);
  Write(folder + "/" + sf::KindFolderTable[sf::kKindSlotPdt] + "/FUZZP.pdt", data, size);
  // Needed for each input, since the bank is freed at the end of every run.
  sf::BankEnsureSize(kBank, 16, 12);
  int index = 0;
  // The four loads go to frames 0 to 3: FUZZ expanded, FUZZ compressed, FUZZP expanded, FUZZP
  // compressed.
  for (const char* name : {"FUZZ", "FUZZP"}) {
    for (int keep : {sf::kSerialPdtKeepExpanded, sf::kSerialPdtKeepCompressed}) {
      sf::SerialPdtLoadFrame(0, 0, index, keep, 0, name);
      DrawSlot(sf::SerialPdtSideOf(0, 0).frames[index++].slot);
    }
  }
  sf::SerialPdtClearSide(0, 0);
  sf::BankFree(kBank);
  return 0;
}
