// The sound mixer: one second of 44.1 kHz stereo 16-bit output from 2, 16 and 64 playing ring
// buffers of mixed rates, widths and volumes, beside the plain sum of 64 int16 stereo streams at
// the device's rate, which does no conversion, resampling or gain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

using sf::platform::AudioFormat;

constexpr int kDeviceRate = 44100;

void SetCounters(benchmark::State& state) {
  state.counters["frames_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kDeviceRate, benchmark::Counter::kIsRate);
  // The share of one core that real-time output of this mix takes.
  state.counters["cpu_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AudioMix(benchmark::State& state) {
  namespace p = sf::platform;
  p::ForceBackend(p::Backend::kHeadless);
  p::headless::ResetAudio();
  p::headless::KeepAudioCapture(false);
  p::AudioOpen({kDeviceRate, 16, 2});
  const AudioFormat formats[] = {{11025, 8, 1},  {22050, 16, 1}, {44100, 16, 2},
                                 {48000, 16, 2}, {32000, 8, 2},  {44100, 8, 1}};
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const AudioFormat& format = formats[i % std::size(formats)];
    const int bytes = format.rate * format.FrameBytes();  // one second, looping
    std::vector<std::uint8_t> data(static_cast<size_t>(bytes));
    for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<std::uint8_t>(j * 37 + i);
    const p::AudioBuffer buffer = p::AudioBufferCreate(format, bytes);
    p::AudioBufferWrite(buffer, 0, data.data(), bytes);
    p::AudioBufferSetVolume(buffer, -(i % 5) * 300);
    p::AudioBufferPlay(buffer, true);
  }
  for (auto _ : state) p::headless::MixAudioFrames(kDeviceRate);
  SetCounters(state);
  p::headless::ResetAudio();
}
BENCHMARK(BM_AudioMix)->Name("AudioMix")->Arg(2)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_PlainInt16Sum64(benchmark::State& state) {
  constexpr int kStreams = 64;
  std::vector<std::vector<std::int16_t>> streams(kStreams);
  for (int i = 0; i < kStreams; ++i) {
    streams[i].resize(kDeviceRate * 2);
    for (size_t j = 0; j < streams[i].size(); ++j) {
      streams[i][j] = static_cast<std::int16_t>(j * 37 + i);
    }
  }
  std::vector<std::int32_t> sum(kDeviceRate * 2);
  std::vector<std::int16_t> out(kDeviceRate * 2);
  for (auto _ : state) {
    std::fill(sum.begin(), sum.end(), 0);
    for (const auto& stream : streams) {
      for (size_t j = 0; j < sum.size(); ++j) sum[j] += stream[j];
    }
    for (size_t j = 0; j < sum.size(); ++j) {
      out[j] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[j], -32768, 32767));
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state);
}
BENCHMARK(BM_PlainInt16Sum64)->Name("PlainInt16Sum64")->Unit(benchmark::kMillisecond);

}  // namespace
