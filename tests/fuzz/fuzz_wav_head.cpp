// Arbitrary bytes as a WAV file: the head parsed on demand and loaded whole, and an opened
// stream read across its end and a loop.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/pcm_stream.h"
#include "fuzz_sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzSound("sunfable_fuzz_wav_", "fuzz.wav", data, size);
  std::vector<uint8_t> piece(4096);
  for (int inMemory : {0, 1}) {
    sf::PcmStream stream;
    if (sf::PcmStreamOpen(stream, path.c_str(), 0, inMemory, 0, -1, -1) == 1) {
      if (stream.format.channels < 1 || stream.format.channels > 2) std::abort();
      stream.endPos = stream.sampleCount < 4096 ? stream.sampleCount : 4096;
      stream.loopStartPos = stream.endPos / 2;
      stream.loopsLeft = 1;
      for (int i = 0; i < 4; ++i) sf::PcmStreamRead(stream, 4096, piece.data());
    }
    sf::PcmStreamFree(stream);
  }
  return 0;
}
