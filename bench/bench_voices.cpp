// Loading a 10 s voice at 22050 Hz mono from each archive format and speeding it up to 200 %, in
// milliseconds per voice (each runs on the user-interface thread before the voice starts); the
// ovk load beside a bare ov_read loop over the same entry.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

#include "audio/voice_archives.h"
#include "audio/voice_speed.h"
#include "base/memory.h"
#include "support/sound_writers.h"
#include "temp_file.h"

namespace {

constexpr int kRate = 22050;
constexpr int kFrames = kRate * 10;
// Each archive is built with a single entry under this number, and Load asks for the same one.
constexpr int kVoiceNo = 42;

const std::vector<int16_t>& Voice() {
  static const std::vector<int16_t> voice = sf::test::TestTone(kFrames, 1, kRate);
  return voice;
}

// The archive is built and written on the first call only. The encoder also hands back the decoded
// samples, which are not needed here.
const std::string& KoePath() {
  static const std::string path = [] {
    std::vector<int16_t> decoded;
    return WriteTempFile("voice.koe",
                         sf::test::BuildKoeArchive(
                             {{kVoiceNo, sf::test::EncodeKoeBlocks(Voice(), decoded)}}, kRate));
  }();
  return path;
}

// Only the level and the run-length flag are set; the other fields keep NwaSpec's defaults.
const std::string& NwkPath() {
  static const std::string path = [] {
    sf::test::NwaSpec spec;
    spec.level = 2;
    spec.runLength = true;
    return WriteTempFile("voice.nwk", sf::test::BuildNwkArchive(
                                          {{kVoiceNo, sf::test::EncodeNwa(spec, Voice()).file}}));
  }();
  return path;
}

// Shared by the ovk archive and the bare ov_read loop, so both decode identical Ogg data.
const std::vector<uint8_t>& OggVoice() {
  static const std::vector<uint8_t> ogg = sf::test::EncodeOgg(1, kRate, Voice());
  return ogg;
}

const std::string& OvkPath() {
  static const std::string path =
      WriteTempFile("voice.ovk", sf::test::BuildOvkArchive({{kVoiceNo, OggVoice(), kFrames}}));
  return path;
}

// Times the whole path from file name to decoded voice, with a fresh VoicePcm per iteration. The
// path argument is evaluated before the call, so building the archive stays outside the timing. A
// loader returns 0 on failure, which ends the run.
void Load(benchmark::State& state, int (*load)(const char*, int64_t, int, sf::VoicePcm&),
          const std::string& path) {
  for (auto _ : state) {
    sf::VoicePcm pcm;
    if (load(path.c_str(), 0, kVoiceNo, pcm) == 0) {
      state.SkipWithError("load failed");
      return;
    }
    benchmark::DoNotOptimize(pcm.block.data);
    // The loaded block belongs to the caller, so it is freed on every pass; this is part of the
    // measured time.
    sf::MemFree(pcm.block);
  }
}

void BM_VoiceLoadKoe(benchmark::State& state) { Load(state, sf::KoeLoadVoice, KoePath()); }
BENCHMARK(BM_VoiceLoadKoe)->Name("VoiceLoad/koe")->Unit(benchmark::kMillisecond);
void BM_VoiceLoadNwk(benchmark::State& state) { Load(state, sf::NwkLoadVoice, NwkPath()); }
BENCHMARK(BM_VoiceLoadNwk)->Name("VoiceLoad/nwk")->Unit(benchmark::kMillisecond);
void BM_VoiceLoadOvk(benchmark::State& state) { Load(state, sf::OvkLoadVoice, OvkPath()); }
BENCHMARK(BM_VoiceLoadOvk)->Name("VoiceLoad/ovk")->Unit(benchmark::kMillisecond);

// The same Ogg entry with libvorbisfile alone, from memory.
void BM_OvkBareOvRead(benchmark::State& state) {
  // The entry's bytes go into a file of their own. ov_fopen opens it on every iteration, so
  // opening and reading the headers are timed along with the decoding.
  const std::string path = WriteTempFile("voice.ogg", OggVoice());
  std::vector<char> out(static_cast<size_t>(kFrames) * 2);
  for (auto _ : state) {
    OggVorbis_File decoder;
    if (ov_fopen(path.c_str(), &decoder) != 0) {
      state.SkipWithError("open failed");
      return;
    }
    int section = 0;
    size_t filled = 0;
    long got;
    // ov_read may return less than requested, so the pieces are gathered until 220,500 x 2 =
    // 441,000 bytes are filled, the stream ends or an error comes back. Testing the fill first
    // means it is never asked for 0 bytes.
    while (filled < out.size() &&
           (got = ov_read(&decoder, out.data() + filled, static_cast<int>(out.size() - filled), 0,
                          2, 1, &section)) > 0) {
      filled += static_cast<size_t>(got);
    }
    benchmark::DoNotOptimize(out.data());
    // Also closes the file that ov_fopen opened, so each iteration starts without a decoder.
    ov_clear(&decoder);
  }
}
BENCHMARK(BM_OvkBareOvRead)->Name("OvkBareOvRead")->Unit(benchmark::kMillisecond);

void BM_VoiceSpeed200(benchmark::State& state) {
  const std::vector<uint8_t> voice = sf::test::PcmBytes(Voice());
  // As large as the input, which is ample because doubling the speed shortens the sound.
  std::vector<uint8_t> out(voice.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(sf::ChangeVoiceSpeed(200, static_cast<int>(voice.size()), kRate,
                                                  out.data(), voice.data(), 1, 16));
  }
}
BENCHMARK(BM_VoiceSpeed200)->Name("VoiceSpeed/200")->Unit(benchmark::kMillisecond);

}  // namespace
