// The gan parser on arbitrary file bytes, and the frames it gives read back whole.
#include <cstdint>
#include <span>

#include "graphics/gan_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sf::GanData gan{};
  sf::GanParseFile(&gan, std::span<const uint8_t>(data, size));
  int64_t sum = 0;
  const auto* sets = gan.sets.As<const sf::GanAnimSet>();
  for (int s = 0; s < gan.setCount; ++s) {
    const auto* frames = sets[s].frames.As<const sf::GanFrame>();
    for (int f = 0; f < sets[s].frameCount; ++f)
      sum += int64_t{frames[f].pattern} + frames[f].alpha;
  }
  sf::GanFreeData(&gan);
  return sum == 1 ? 1 : 0;
}
