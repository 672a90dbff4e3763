// Arbitrary bytes as an NWA file: opened on demand and loaded whole, each read across its blocks
// with a loop, and the image decoded whole as a voice archive entry is.
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/nwa_codec.h"
#include "audio/pcm_stream.h"
#include "base/memory.h"
#include "fuzz_sound_file.h"

namespace {

constexpr int kMaxUnits = 1 << 16;
constexpr uint32_t kMaxWholeBytes = 1 << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzSound("sunfable_fuzz_nwa_", "fuzz.nwa", data, size);
  std::vector<uint8_t> piece(8192);
  for (int inMemory : {0, 1}) {
    sf::PcmStream stream;
    if (sf::PcmStreamOpen(stream, path.c_str(), 0, inMemory, 1, -1, -1) == 1) {
      stream.endPos = stream.sampleCount < kMaxUnits ? stream.sampleCount : kMaxUnits;
      stream.loopStartPos = stream.endPos / 3;
      stream.loopsLeft = 1;
      for (int read = 0; read < 3 * kMaxUnits * 2; read += 8192) {
        sf::PcmStreamRead(stream, 8192, piece.data());
      }
    }
    sf::PcmStreamFree(stream);
  }
  sf::NwaHeader header;
  if (size >= sizeof header) {
    std::memcpy(&header, data, sizeof header);
    if (header.dataBytes <= kMaxWholeBytes) {
      sf::NwaDecoded whole;
      sf::NwaDecodeWhole(data, static_cast<int64_t>(size), whole);
      sf::MemFree(whole.block);
    }
  }
  return 0;
}
