// The media player: 60 s of 44.1 kHz stereo mp3 decoded, resampled and mixed by the media channel
// on the headless device, beside a bare libavcodec decode loop over the same file; and 10 s of an
// 800 x 600 MPEG-1 movie at 30 frames per second decoded, converted and handed to the present
// at each frame's time on the virtual clock, with the share of one core it takes and the frames
// that never reached the picture.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/media.h"
#include "platform/present.h"
#include "platform/window.h"
#include "support/media_writers.h"

namespace {

namespace p = sf::platform;

constexpr int kRate = 44100;
constexpr int kMp3Seconds = 60;
constexpr int kMovieSeconds = 10;
constexpr int kMovieFps = 30;
constexpr int kMovieW = 800;
constexpr int kMovieH = 600;

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("sunfable_bench_") + name))
      .string();
}

const std::string& Mp3Path() {
  static const std::string path = [] {
    const std::string file = TempPath("tone.mp3");
    sf::test::WriteMediaFile(file, {.kind = sf::test::MediaKind::kMp3, .seconds = kMp3Seconds});
    return file;
  }();
  return path;
}

const std::string& MoviePath() {
  static const std::string path = [] {
    const std::string file = TempPath("movie.mpg");
    sf::test::WriteMediaFile(file, {.kind = sf::test::MediaKind::kMpeg,
                                    .seconds = kMovieSeconds,
                                    .audio = false,
                                    .width = kMovieW,
                                    .height = kMovieH,
                                    .fps = kMovieFps});
    return file;
  }();
  return path;
}

void SetRealtime(benchmark::State& state, int seconds) {
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(seconds),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MediaMp3Decode(benchmark::State& state) {
  const std::string& path = Mp3Path();
  p::ForceBackend(p::Backend::kHeadless);
  p::headless::ResetAudio();
  p::headless::KeepAudioCapture(false);
  p::AudioOpen({kRate, 16, 2});
  const p::MediaPlayer player = p::MediaOpen(path);
  if (player == 0) {
    state.SkipWithError("open failed");
    return;
  }
  for (auto _ : state) {
    p::MediaSeek(player, 0);
    p::MediaRun(player);
    // The device mixes in tenths of a second, as the stream pass runs.
    for (int piece = 0; piece < kMp3Seconds * 10; ++piece) p::headless::MixAudioFrames(kRate / 10);
    p::MediaStop(player);
  }
  SetRealtime(state, kMp3Seconds);
  p::MediaClose(player);
  p::headless::ResetAudio();
}
BENCHMARK(BM_MediaMp3Decode)->Name("MediaMp3Decode")->Unit(benchmark::kMillisecond);

// Decodes every frame of the file's best stream of the type once for each round `rounds` grants;
// the frames of a round, or -1 when the file cannot be opened.
template <typename Rounds>
std::int64_t BareDecode(const std::string& path, AVMediaType type, Rounds&& rounds) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return -1;
  const AVCodec* codec = nullptr;
  const int stream = avformat_find_stream_info(format, nullptr) < 0
                         ? -1
                         : av_find_best_stream(format, type, -1, -1, &codec, 0);
  if (stream < 0) {
    avformat_close_input(&format);
    return -1;
  }
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
  avcodec_open2(decoder, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::int64_t frames = 0;
  const auto receive = [&] {
    while (avcodec_receive_frame(decoder, frame) == 0) {
      benchmark::DoNotOptimize(frame->data[0]);
      ++frames;
    }
  };
  while (rounds()) {
    frames = 0;
    av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder);
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) == 0) receive();
      av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    receive();
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return frames;
}

void BM_BareAvcodecMp3(benchmark::State& state) {
  const auto rounds = [&] { return state.KeepRunning(); };
  if (BareDecode(Mp3Path(), AVMEDIA_TYPE_AUDIO, rounds) < 0) state.SkipWithError("open failed");
  SetRealtime(state, kMp3Seconds);
}
BENCHMARK(BM_BareAvcodecMp3)->Name("BareAvcodecMp3")->Unit(benchmark::kMillisecond);

// Each frame's time on the virtual clock: the video drawn into the picture and the picture
// presented; a frame is dropped when the picture never showed it.
void BM_MovieFrames(benchmark::State& state) {
  const std::string& path = MoviePath();
  p::ForceBackend(p::Backend::kHeadless);
  p::headless::Reset();
  p::SetClockSource(p::ClockSource::kVirtual);
  p::headless::ResetAudio();
  const p::MediaPlayer player = p::MediaOpen(path);
  if (player == 0) {
    state.SkipWithError("open failed");
    return;
  }
  p::CreateMainWindow(kMovieW, kMovieH, "bench");
  p::MediaSetVideoRect(player, {0, 0, kMovieW, kMovieH});
  std::vector<std::uint8_t> picture(static_cast<size_t>(kMovieW) * kMovieH * 4);
  const p::Rect whole{0, 0, kMovieW, kMovieH};
  // The frames the file holds as ffmpeg decodes it; the first may come a little after the file's
  // start, so the clock runs on for half a second.
  bool once = true;
  const std::int64_t frames =
      BareDecode(path, AVMEDIA_TYPE_VIDEO, [&] { return std::exchange(once, false); });
  constexpr int kTicks = kMovieSeconds * kMovieFps + kMovieFps / 2;
  std::int64_t shown = 0;
  for (auto _ : state) {
    p::MediaSeek(player, 0);
    p::SetVirtualTime(0);
    p::MediaRun(player);
    std::uint64_t previous = 0;
    for (int n = 0; n < kTicks; ++n) {
      // The first millisecond at or after frame n's time.
      p::SetVirtualTime(static_cast<std::uint32_t>((n * 1000 + kMovieFps - 1) / kMovieFps));
      p::DrawMediaVideo({picture.data(), kMovieW, kMovieH, kMovieW * 4});
      p::PresentFrame({picture.data(), kMovieW, kMovieH, kMovieW * 4}, {&whole, 1});
      // Each frame of the file changes the picture: a sample of its pixels tells it from the
      // last one shown.
      std::uint64_t sum = 0;
      for (size_t i = 0; i < picture.size(); i += 4093) sum = sum * 31 + picture[i];
      if (sum != previous) ++shown;
      previous = sum;
    }
    p::MediaStop(player);
  }
  // The share of one core that showing the movie in real time takes.
  state.counters["cpu_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTicks / kMovieFps,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames_dropped"] =
      static_cast<double>(static_cast<std::int64_t>(state.iterations()) * frames - shown);
  state.counters["frames_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate);
  p::MediaClose(player);
  p::DestroyMainWindow();
  p::SetClockSource(p::ClockSource::kFollowBackend);
}
BENCHMARK(BM_MovieFrames)->Name("MovieFrames")->Unit(benchmark::kMillisecond);

}  // namespace
