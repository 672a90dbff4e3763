// Arbitrary bytes as an Ogg Vorbis file read through the engine's range callbacks: opened on
// demand and read with a loop, decoded whole, and decoded to a fixed frame count inside a range.
#include <cstdint>
#include <vector>

#include "audio/pcm_stream.h"
#include "base/memory.h"
#include "fuzz_sound_file.h"

namespace {

constexpr int kMaxUnits = 1 << 16;
constexpr uint32_t kMaxWholeBytes = 1 << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzSound("sunfable_fuzz_ogg_", "fuzz.ogg", data, size);
  sf::PcmStream stream;
  bool small = false;
  if (sf::PcmStreamOpen(stream, path.c_str(), 0, 0, 2, -1, -1) == 1) {
    small = stream.dataBytes <= kMaxWholeBytes;
    stream.endPos = stream.sampleCount < kMaxUnits ? stream.sampleCount : kMaxUnits;
    stream.loopStartPos = stream.endPos / 2;
    stream.loopsLeft = 1;
    std::vector<uint8_t> piece(8192);
    for (int read = 0; read < 3 * kMaxUnits * 2; read += 8192) {
      sf::PcmStreamRead(stream, 8192, piece.data());
    }
  }
  sf::PcmStreamFree(stream);
  sf::OggDecoded decoded;
  if (small) {
    sf::OggDecodeToMemory(path.c_str(), 0, -1, 0, decoded);
    sf::MemFree(decoded.block);
  }
  if (size > 8) {
    sf::OggDecodeToMemory(path.c_str(), 4, static_cast<int>(size) - 8, 1000, decoded);
    sf::MemFree(decoded.block);
  }
  return 0;
}
