// Every LZSS decoder on arbitrary bytes, allocating and into a small caller block; then the
// encoders on the same bytes, whose blocks must decode back to them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "base/lzss.h"
#include "base/memory.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The results and error codes go unread here, since arbitrary bytes may be refused; the decoders
// only have to return. Each block is freed before the next decoder reuses `out`.
void DecodeEverywhere(std::span<const uint8_t> block) {
  int error = 0;
  sf::MemBlock out;
  sf::DecodeLzssBytes(block, out);
  sf::MemFreeUntracked(out);
  sf::DecodeLzssBytesChecked(block, out, error);
  sf::MemFreeUntracked(out);
  sf::DecodeLzssPixels(block, out);
  sf::MemFreeUntracked(out);
  sf::DecodeLzssPixelsChecked(block, out, error);
  sf::MemFreeUntracked(out);
  sf::DecodePackBlock(block, out);
  sf::MemFreeUntracked(out);

  // 61 is no multiple of four: it holds 15 whole pixels and one byte over, so a pixel write that
  // ignores the limit runs off the end of the vector.
  std::vector<uint8_t> small(61);
  // The vector owns these bytes, so this block is never passed to a free call.
  sf::MemBlock caller{1, small.data()};
  sf::DecodeLzssBytesChecked(block, caller, error, small.size());
  sf::DecodeLzssPixels(block, caller, small.size());
}

void RoundTrip(std::span<const uint8_t> data) {
  sf::MemBlock packed, unpacked;
  const int packedSize = sf::EncodeLzssBytes(data, packed);
  Check(packedSize >= 8);
  int error = 0;
  const int size = sf::DecodeLzssBytesChecked(
      {packed.As<uint8_t>(), static_cast<size_t>(packedSize)}, unpacked, error);
  Check(error == 0 && static_cast<size_t>(size) == data.size());
  // Empty input may have a null data pointer, which memcmp must not be given even for zero bytes.
  Check(data.empty() || std::memcmp(unpacked.data, data.data(), data.size()) == 0);
  sf::MemFreeUntracked(packed);
  sf::MemFreeUntracked(unpacked);

  // Bytes past the last whole pixel are left out: 10 bytes give 2 pixels.
  std::vector<uint32_t> pixels(data.size() / 4);
  if (!pixels.empty()) std::memcpy(pixels.data(), data.data(), pixels.size() * 4);
  const int pixelBlock = sf::EncodeLzssPixels(pixels, packed);
  Check(pixelBlock >= 8);
  sf::DecodeLzssPixelsChecked({packed.As<uint8_t>(), static_cast<size_t>(pixelBlock)}, unpacked,
                              error);
  Check(error == 0);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The top byte comes back as 0xFF whatever went in: 0x00123456 returns as 0xFF123456.
    Check(unpacked.As<uint32_t>()[i] == (pixels[i] | 0xFF000000u));
  }
  sf::MemFreeUntracked(packed);
  sf::MemFreeUntracked(unpacked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  DecodeEverywhere(input);
  RoundTrip(input);
  return 0;
}
