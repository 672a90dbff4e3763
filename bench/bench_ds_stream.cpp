// The stream pass: four 44.1 kHz stereo NWA channels (two music buffers in a cross-fade, two PCM
// channels), each due a refill of an eighth of its ring, beside NwaDecodeBlock of the same bytes
// alone; and the first fill of a 3 s in-memory sound by PlayDsChannel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "audio/ds_channels.h"
#include "audio/nwa_codec.h"
#include "audio/pcm_stream.h"
#include "base/byte_ops.h"
#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/sound_writers.h"

namespace {

constexpr int kRate = 44100;

struct Fixture {
  sf::test::GameFolder folder;
  std::string path;
  Fixture() {
    const std::vector<int16_t> tone = sf::test::TestTone(20 * kRate, 2, kRate);
    folder.AddFile("music.nwa", sf::test::EncodeNwa({2, 2, false, 512, kRate}, tone).file);
    path = folder.PathOf("music.nwa");
    sf::platform::ForceBackend(sf::platform::Backend::kHeadless);
    sf::platform::headless::ResetAudio();
    sf::platform::headless::KeepAudioCapture(false);
    sf::SetSoundThreadMode(sf::SoundThreadMode::kPerFrame);
    sf::SoundOutputFormat = 2048;
    sf::InitDirectSound();
  }
  ~Fixture() {
    sf::ReleaseDirectSound();
    sf::platform::headless::ResetAudio();
  }
};

void BM_DsStreamPass(benchmark::State& state) {
  Fixture fixture;
  const int channels[] = {0, 1, 32, 33};
  for (int c : channels) {
    sf::OpenDsChannelFile(c, fixture.path.c_str(), 0, -1, 1, -1);
    sf::PlayDsChannel(c, 0, -1, 0, 0, 0, -1);
  }
  const int ringFrames = sf::DsChannels[0].ringBytes / 4;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // An eighth of each ring played since the last pass.
    sf::platform::headless::MixAudioFrames(ringFrames / 8);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    sf::DsStreamPass();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
  }
  // Milliseconds per pass, and the longest pass: the user-interface thread waits that long for
  // DsLock at most.
  state.counters["ms_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_lock_ms"] = worst;
}
BENCHMARK(BM_DsStreamPass)->Name("DsStreamPass/4")->Unit(benchmark::kMillisecond);

// The decoding the pass rides on: the same number of NWA blocks decoded alone.
void BM_NwaDecodeOfAPass(benchmark::State& state) {
  Fixture fixture;
  sf::OpenDsChannelFile(0, fixture.path.c_str(), 0, -1, 1, -1);
  sf::PlayDsChannel(0, 0, -1, 0, 0, 0, -1);
  const int ringBytes = sf::DsChannels[0].ringBytes;
  sf::ReleaseDirectSound();
  const std::vector<int16_t> tone = sf::test::TestTone(20 * kRate, 2, kRate);
  const std::vector<uint8_t> file = sf::test::EncodeNwa({2, 2, false, 512, kRate}, tone).file;
  sf::NwaHeader header;
  std::memcpy(&header, file.data(), sizeof header);
  const uint8_t* table = file.data() + sf::kNwaHeaderBytes;
  const int samplesPerPass = 4 * (ringBytes / 8 / 2);
  std::vector<int16_t> out(static_cast<size_t>(samplesPerPass) + header.blockSamples);
  int block = 0;
  for (auto _ : state) {
    int done = 0;
    while (done < samplesPerPass) {
      if (block >= header.blockCount - 1) block = 0;
      const uint32_t offset = sf::ReadU32(table + block * 4);
      const uint32_t size = sf::ReadU32(table + block * 4 + 4) - offset;
      done += sf::NwaDecodeBlock(16, 2, header.compressionLevel, file.data() + offset,
                                 static_cast<int>(size), static_cast<int>(header.blockSamples),
                                 header.runLength, 0, 1 << 30, out.data() + done);
      ++block;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ms_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NwaDecodeOfAPass)->Name("NwaDecodeOfAPass/4")->Unit(benchmark::kMillisecond);

// The first fill of a 3 s in-memory sound.
void BM_PlayDsChannelInMemory(benchmark::State& state) {
  Fixture fixture;
  const std::vector<int16_t> tone = sf::test::TestTone(3 * kRate, 2, kRate);
  fixture.folder.AddFile("se.wav", sf::test::MakeWav(2, 16, kRate, sf::test::PcmBytes(tone)));
  sf::PcmStream stream;
  sf::PcmStreamOpen(stream, fixture.folder.PathOf("se.wav").c_str(), 0, 1, 0, -1, -1);
  for (auto _ : state) {
    sf::AttachDsChannelSource(4, stream);
    sf::PlayDsChannel(4, 0, -1, 0, 1, 0, -1);
  }
  sf::FreeDsChannelLocked(4);
  sf::PcmStreamFree(stream);
}
BENCHMARK(BM_PlayDsChannelInMemory)->Name("PlayDsChannel/3s")->Unit(benchmark::kMicrosecond);

}  // namespace
