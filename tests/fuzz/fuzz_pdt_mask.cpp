// The mask decoders on arbitrary PDT file bytes, and the alpha and grey masks of what the image
// decoder gives for the same bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  int width = 0;
  int height = 0;
  int hasMask = 0;
  sf::MemBlock mask;
  sf::DecodePdtMask(file, mask, 0, &width, &height, &hasMask);
  sf::MemFree(mask);
  std::vector<uint8_t> small(32 * 32);
  sf::MemBlock caller{1, small.data()};
  sf::DecodePdtMask(file, caller, small.size(), &width, &height, &hasMask);

  sf::MemBlock image;
  if (sf::DecodePdtImage(file, image, 0, &hasMask, false, &width, &height) > 0) {
    std::vector<uint8_t> levels(static_cast<size_t>(width) * height);
    sf::ConvertToGreyMask(levels.data(), image.As<uint32_t>(), width, height);
    sf::ExtractAlphaMask(small.data(), 32, 32, image.As<uint32_t>(), width, height);
  }
  sf::MemFree(image);
  return 0;
}
