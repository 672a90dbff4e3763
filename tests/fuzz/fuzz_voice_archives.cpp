// Arbitrary bytes as a koe, an nwk and an ovk voice archive: each opened at offset 0 and at a
// small base offset, asked for a few voice numbers and for the voices its table names.
#include <cstdint>
#include <cstring>

#include "audio/voice_archives.h"
#include "base/memory.h"
#include "fuzz_sound_file.h"

namespace {

// Voices larger than this are not decoded, so that one input stays quick.
constexpr int64_t kMaxVoiceBytes = 1 << 22;

void Load(int (*load)(const char*, int64_t, int, sf::VoicePcm&), const char* path, int64_t base,
          int voiceNo) {
  sf::VoicePcm pcm;
  load(path, base, voiceNo, pcm);
  sf::MemFree(pcm.block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzSound("sunfable_fuzz_voice_", "fuzz.koe", data, size);
  const char* p = path.c_str();
  for (int64_t base : {0, 3}) {
    int count = 0;
    const sf::KoePackEntry* koe = nullptr;
    int rate = 0;
    if (sf::KoeOpenArchive(p, base, &count, &koe, &rate) == 1) {
      for (int i = 0; i < count && i < 4; ++i) {
        sf::KoePackEntry entry;
        std::memcpy(&entry, reinterpret_cast<const uint8_t*>(koe) + i * sizeof entry, sizeof entry);
        if (int64_t{entry.blockCount} * 2048 <= kMaxVoiceBytes)
          Load(sf::KoeLoadVoice, p, base, entry.voiceNo);
      }
    }
    sf::KoeHasVoice(p, base, 1);
    const sf::NwkPackEntry* nwk = nullptr;
    if (sf::NwkOpenArchive(p, base, &count, &nwk) == 1) {
      for (int i = 0; i < count && i < 4; ++i) {
        sf::NwkPackEntry entry;
        std::memcpy(&entry, reinterpret_cast<const uint8_t*>(nwk) + i * sizeof entry, sizeof entry);
        Load(sf::NwkLoadVoice, p, base, static_cast<int>(entry.voiceNo));
      }
    }
    sf::NwkHasVoice(p, base, 1);
    const sf::OvkPackEntry* ovk = nullptr;
    if (sf::OvkOpenArchive(p, base, &count, &ovk) == 1) {
      for (int i = 0; i < count && i < 4; ++i) {
        sf::OvkPackEntry entry;
        std::memcpy(&entry, reinterpret_cast<const uint8_t*>(ovk) + i * sizeof entry, sizeof entry);
        if (int64_t{entry.sampleCount} * 4 <= kMaxVoiceBytes) {
          Load(sf::OvkLoadVoice, p, base, static_cast<int>(entry.voiceNo));
        }
      }
    }
    sf::OvkHasVoice(p, base, 1);
    sf::FreeVoiceArchiveCaches();
  }
  return 0;
}
