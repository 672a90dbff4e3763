// The g00 decoders on arbitrary file bytes: every type, into new blocks and into a small caller
// block, and the parts of a type-2 file composed onto a small image.
#include <cstdint>
#include <span>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  int error = 0;
  int bytes = 0;
  sf::MemBlock out;
  sf::DecodeG00Type0(file, out, 0, "fuzz", nullptr, &error);
  sf::MemFree(out);
  sf::DecodeG00Type1(file, true, out, 0, &bytes, "fuzz", nullptr, &error);
  sf::MemFree(out);
  sf::DecodeG00Type1(file, false, out, 0, &bytes, "fuzz", nullptr, &error);
  sf::MemFree(out);

  std::vector<uint32_t> small(64 * 64);
  sf::MemBlock caller{1, small.data()};
  sf::DecodeG00Type0(file, caller, small.size() * 4, "fuzz", nullptr, &error);
  sf::DecodeG00Type1(file, false, caller, small.size() * 4, &bytes, "fuzz", nullptr, &error);

  sf::MemBlock regions;
  int count = 0;
  const int partsSize = sf::DecodeG00Type2(file, out, "fuzz", nullptr, &regions, &count, &error);
  if (partsSize > 0) {
    sf::ComposeG00Parts({out.As<uint8_t>(), static_cast<size_t>(partsSize)},
                        {regions.As<sf::G00Region>(), static_cast<size_t>(count)}, small.data(), 64,
                        64);
  }
  sf::MemFree(regions);
  sf::MemFree(out);
  return 0;
}
