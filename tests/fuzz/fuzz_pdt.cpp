// The PDT image decoders on arbitrary file bytes: 32-bit and 8-bit, into new blocks and into a
// small caller block.
#include <cstdint>
#include <span>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  int width = 0;
  int height = 0;
  int mask = 0;
  sf::GetPdtInfo(file, &width, &height, &mask);
  for (bool eightBit : {false, true}) {
    sf::MemBlock out;
    sf::DecodePdtImage(file, out, 0, &mask, eightBit, &width, &height);
    sf::MemFree(out);
  }
  std::vector<uint32_t> small(32 * 32);
  sf::MemBlock caller{1, small.data()};
  sf::DecodePdtImage(file, caller, small.size() * 4, &mask, false, &width, &height);
  return 0;
}
