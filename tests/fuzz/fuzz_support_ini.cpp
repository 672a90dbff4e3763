// Feeds arbitrary text to the ini reader as "support.ini" is read: every key of the [Support]
// section, with its fallback when a key is missing or its value is not a number.
#include <cstdint>
#include <string_view>

#include "base/ini_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view key :
       {"SUPPORT_CDDA_VOL_FADE", "SUPPORT_CDDA_DEVICE_TYPE", "SUPPORT_MOVIE_PLAY_TYPE",
        "SUPPORT_MMX_USE", "SUPPORT_D3D_USE", ""}) {
    sf::ReadIniInt(text, "Support", key, -1);
    sf::ReadIniInt(text, "", key, -1);
  }
  return 0;
}
