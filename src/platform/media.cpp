#include "platform/media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/ffmpeg_handles.h"
#include "platform/files.h"

namespace sf::platform {

namespace {

// Only these demuxers are tried: what the engine plays, and nothing a crafted file could ask for.
constexpr const char* kDemuxers = "mp3,asf,mpeg,avi";
// How far before the time asked for an mpeg program stream is sought (see SeekFormat).
constexpr double kProgramSeekLeadSec = 1.0;
// How far the sound is decoded ahead on the player's thread, and the most the queue holds.
constexpr double kAudioAheadSec = 0.5;
constexpr double kAudioQueueSec = 4.0;
// Compressed video read past while filling the sound queue; past this many the frames are
// decoded up to the clock, so a movie nobody draws keeps a bounded backlog.
constexpr size_t kVideoBacklog = 64;

std::uint32_t NowMs() { return UsingVirtualClock() ? VirtualTime() : TimeGetTime(); }

// Decoded sound at the device rate, 16-bit stereo: the player's thread (or the headless fill)
// writes it, the mixer reads it. The lock is held only for a copy.
struct AudioQueue {
  std::mutex lock;
  std::vector<std::int16_t> ring;  // stereo frames
  size_t head = 0;                 // the oldest frame
  size_t count = 0;
  std::atomic<std::uint64_t> consumed{0};
  std::atomic<std::int32_t> gain{RingSource::kUnityGain};
  std::atomic<bool> playing{false};

  size_t Capacity() const { return ring.size() / 2; }
  size_t Count() {
    std::lock_guard hold(lock);
    return count;
  }
  // Appends what fits and drops the rest (only a video far behind its sound fills the queue).
  void Push(const std::int16_t* frames, size_t n) {
    std::lock_guard hold(lock);
    n = std::min(n, Capacity() - count);
    size_t tail = (head + count) % Capacity();
    for (size_t done = 0; done < n;) {
      const size_t run = std::min(n - done, Capacity() - tail);
      std::memcpy(&ring[tail * 2], frames + done * 2, run * 4);
      done += run;
      tail = (tail + run) % Capacity();
    }
    count += n;
  }
  // The free frames that follow the queued ones without wrapping: the writer converts into them
  // and Commit makes them playable. The mixer reads only queued frames, so they are written
  // without the lock; Clear and Push run on the writer's side only.
  std::int16_t* FreeRun(size_t* frames) {
    std::lock_guard hold(lock);
    const size_t tail = (head + count) % Capacity();
    *frames = std::min(Capacity() - count, Capacity() - tail);
    return &ring[tail * 2];
  }
  void Commit(size_t n) {
    std::lock_guard hold(lock);
    count += n;
  }
  void Clear() {
    std::lock_guard hold(lock);
    head = 0;
    count = 0;
  }
};

class MediaSource final : public MixSource {
 public:
  explicit MediaSource(std::shared_ptr<AudioQueue> queue) : queue_(std::move(queue)) {}
  void MixInto(std::int32_t* sum, int frames, int) override {
    AudioQueue& q = *queue_;
    if (!q.playing.load(std::memory_order_relaxed)) return;
    const std::int32_t gain = q.gain.load(std::memory_order_relaxed);
    std::lock_guard hold(q.lock);
    const size_t n = std::min(static_cast<size_t>(frames), q.count);
    const size_t capacity = q.Capacity();
    // In at most two runs, to the ring's end and from its start.
    for (size_t done = 0; done < n;) {
      const size_t run = std::min(n - done, capacity - q.head);
      const std::int16_t* from = &q.ring[q.head * 2];
      std::int32_t* to = sum + done * 2;
      AddSamples16(to, from, run * 2, gain);
      done += run;
      q.head = (q.head + run) % capacity;
    }
    q.count -= n;
    q.consumed.fetch_add(n, std::memory_order_relaxed);
  }

 private:
  std::shared_ptr<AudioQueue> queue_;
};

struct Player {
  std::mutex lock;  // everything below
  InputPtr format;
  CodecPtr audioCodec;
  CodecPtr videoCodec;
  int audioStream = -1;
  int videoStream = -1;
  double duration = 0;
  double startSec = 0;  // the file's first time stamp
  PacketPtr packet{av_packet_alloc()};
  FramePtr audioFrame{av_frame_alloc()};
  std::unique_ptr<SwrContext, SwrFreer> swr;
  int swrRate = 0;
  std::vector<std::int16_t> converted;
  std::deque<PacketPtr> videoPackets;
  std::vector<PacketPtr> sparePackets;  // emptied video packets, used again for the next ones
  FramePtr current{av_frame_alloc()};
  FramePtr pending{av_frame_alloc()};
  bool hasCurrent = false;
  bool hasPending = false;
  bool videoFlushSent = false;
  bool videoDrained = false;
  double lastVideoPts = 0;
  double pendingPts = 0;
  std::unique_ptr<SwsContext, SwsFreer> sws;
  std::vector<std::uint8_t> scratch;  // a frame for a rectangle reaching past the picture
  Rect videoRect;

  std::shared_ptr<AudioQueue> queue = std::make_shared<AudioQueue>();
  int mixSlot = 0;
  const MixSource* mixSource = nullptr;
  int outRate = 44100;

  bool running = false;
  bool ended = false;
  bool eof = false;
  bool failed = false;
  std::deque<MediaEvent> events;
  bool audioClock = false;
  double basePos = 0;
  std::uint64_t consumedAtRun = 0;
  std::uint32_t runStartMs = 0;
  double skipAudioUntil = -1;

  std::thread thread;
  std::condition_variable wake;
  bool quit = false;
};

std::mutex tableLock;
std::array<std::shared_ptr<Player>, kMaxMediaPlayers> players;

std::shared_ptr<Player> Find(MediaPlayer handle) {
  if (handle < 1 || handle > kMaxMediaPlayers) return nullptr;
  std::lock_guard hold(tableLock);
  return players[handle - 1];
}

// A stream time in seconds from the file's start (containers such as mpeg start past 0); -1 when
// the frame has none.
double Seconds(const Player& p, int stream, std::int64_t ts) {
  if (ts == AV_NOPTS_VALUE) return -1;
  return static_cast<double>(ts) * av_q2d(p.format->streams[stream]->time_base) - p.startSec;
}

CodecPtr OpenDecoder(AVFormatContext* format, int stream) {
  const AVCodecParameters* par = format->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (codec == nullptr) return nullptr;
  CodecPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), par) < 0) return nullptr;
  context->pkt_timebase = format->streams[stream]->time_base;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

bool SideTooLarge(int width, int height) {
  return width <= 0 || height <= 0 || width > kMaxMediaVideoSide || height > kMaxMediaVideoSide;
}

double ClockLocked(const Player& p) {
  if (!p.running || p.ended) return p.basePos;
  double t = p.basePos;
  if (p.audioClock) {
    t += static_cast<double>(p.queue->consumed.load() - p.consumedAtRun) / p.outRate;
  } else {
    t += static_cast<std::uint32_t>(NowMs() - p.runStartMs) / 1000.0;
  }
  return p.duration > 0 ? std::min(t, p.duration) : t;
}

void StopLocked(Player& p) {
  p.basePos = ClockLocked(p);
  p.running = false;
  p.queue->playing = false;
}

void AbortLocked(Player& p) {
  StopLocked(p);
  p.failed = true;
  p.events.push_back(MediaEvent::kAbort);
}

void PushAudioFrame(Player& p, const AVFrame* frame) {
  if (!p.swr || p.swrRate != p.outRate) {
    SwrContext* made = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, p.outRate,
                            const_cast<AVChannelLayout*>(&frame->ch_layout),
                            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(made) < 0) {
      swr_free(&made);
      AbortLocked(p);
      return;
    }
    p.swr.reset(made);
    p.swrRate = p.outRate;
  }
  const int room = swr_get_out_samples(p.swr.get(), frame->nb_samples);
  if (room <= 0) return;
  // Converted straight into the queue where its free frames run on far enough (all but when the
  // ring wraps or is nearly full); else into a buffer, from which Push wraps or drops.
  size_t run = 0;
  std::int16_t* into = p.queue->FreeRun(&run);
  const bool direct = run >= static_cast<size_t>(room);
  if (!direct) {
    if (p.converted.size() < static_cast<size_t>(room) * 2) p.converted.resize(room * 2);
    into = p.converted.data();
  }
  auto* out = reinterpret_cast<std::uint8_t*>(into);
  const int made =
      swr_convert(p.swr.get(), &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                  frame->nb_samples);
  if (made < 0) {
    AbortLocked(p);
    return;
  }
  int from = 0;
  if (p.skipAudioUntil >= 0) {
    // After a seek the demuxer lands on a packet at or before the time asked for; what comes
    // before it is cut here, so play starts where it was asked to.
    const double start = Seconds(p, p.audioStream, frame->best_effort_timestamp);
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE && start < p.skipAudioUntil) {
      from = static_cast<int>(std::min<double>(made, (p.skipAudioUntil - start) * p.outRate));
    }
    if (from < made) p.skipAudioUntil = -1;
  }
  if (from >= made) return;
  const auto kept = static_cast<size_t>(made - from);
  if (!direct) {
    p.queue->Push(into + from * 2, kept);
    return;
  }
  if (from > 0) std::memmove(into, into + from * 2, kept * 4);
  p.queue->Commit(kept);
}

void DecodeAudio(Player& p, const AVPacket* packet) {
  int result = avcodec_send_packet(p.audioCodec.get(), packet);
  // A damaged packet is skipped, as the decoders conceal it; other failures end the play.
  if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_EOF &&
      result != AVERROR_INVALIDDATA) {
    AbortLocked(p);
    return;
  }
  while ((result = avcodec_receive_frame(p.audioCodec.get(), p.audioFrame.get())) >= 0) {
    PushAudioFrame(p, p.audioFrame.get());
    av_frame_unref(p.audioFrame.get());
    if (p.failed) return;
  }
  if (result != AVERROR(EAGAIN) && result != AVERROR_EOF && result != AVERROR_INVALIDDATA) {
    AbortLocked(p);
  }
}

// Keeps an emptied packet for the next video packet read: no allocation per packet.
void ReusePacket(Player& p, PacketPtr packet) {
  av_packet_unref(packet.get());
  p.sparePackets.push_back(std::move(packet));
}

// Reads one packet: sound is decoded into the queue, video is kept for the frame decode. False
// at the end of the file or on an error (which aborts).
bool ReadPacket(Player& p) {
  if (p.eof || p.failed) return false;
  const int result = av_read_frame(p.format.get(), p.packet.get());
  if (result == AVERROR_EOF || (result < 0 && avio_feof(p.format->pb))) {
    p.eof = true;
    if (p.mixSlot != 0) DecodeAudio(p, nullptr);
    return false;
  }
  if (result < 0) {
    AbortLocked(p);
    return false;
  }
  if (p.packet->stream_index == p.audioStream && p.mixSlot != 0) {
    DecodeAudio(p, p.packet.get());
    av_packet_unref(p.packet.get());
  } else if (p.packet->stream_index == p.videoStream) {
    PacketPtr kept;
    if (!p.sparePackets.empty()) {
      kept = std::move(p.sparePackets.back());
      p.sparePackets.pop_back();
    } else {
      kept.reset(av_packet_alloc());
    }
    if (!kept) {
      AbortLocked(p);
      return false;
    }
    av_packet_move_ref(kept.get(), p.packet.get());
    p.videoPackets.push_back(std::move(kept));
  } else {
    av_packet_unref(p.packet.get());
  }
  return !p.failed;
}

double FramePts(Player& p, const AVFrame* frame) {
  double pts = Seconds(p, p.videoStream, frame->best_effort_timestamp);
  if (frame->best_effort_timestamp == AV_NOPTS_VALUE) {
    const AVRational rate = p.format->streams[p.videoStream]->avg_frame_rate;
    pts = p.lastVideoPts + (rate.num > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30);
  }
  p.lastVideoPts = pts;
  return pts;
}

// Decodes video up to the clock: `current` becomes the latest frame due, `pending` the next.
void AdvanceVideo(Player& p, double clock) {
  AVCodecContext* codec = p.videoCodec.get();
  while (!p.failed) {
    if (p.hasPending) {
      if (p.pendingPts > clock + 1e-6) return;
      av_frame_unref(p.current.get());
      av_frame_move_ref(p.current.get(), p.pending.get());
      p.hasCurrent = true;
      p.hasPending = false;
    }
    if (p.videoDrained) return;
    const int result = avcodec_receive_frame(codec, p.pending.get());
    if (result >= 0) {
      if (SideTooLarge(p.pending->width, p.pending->height)) {
        AbortLocked(p);
        return;
      }
      p.pendingPts = FramePts(p, p.pending.get());
      p.hasPending = true;
      continue;
    }
    if (result == AVERROR_EOF) {
      p.videoDrained = true;
      return;
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA) {
      AbortLocked(p);
      return;
    }
    if (!p.videoPackets.empty()) {
      const int sent = avcodec_send_packet(codec, p.videoPackets.front().get());
      ReusePacket(p, std::move(p.videoPackets.front()));
      p.videoPackets.pop_front();
      if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
        AbortLocked(p);
        return;
      }
    } else if (p.eof) {
      if (p.videoFlushSent) return;
      avcodec_send_packet(codec, nullptr);
      p.videoFlushSent = true;
    } else if (p.mixSlot != 0 && p.queue->Count() + p.outRate / 4 > p.queue->Capacity()) {
      return;  // the sound is far ahead; the mixer catches up first
    } else if (!ReadPacket(p) && !p.eof) {
      return;
    }
  }
}

void FillAudio(Player& p, size_t frames) {
  const size_t want = std::min(frames, p.queue->Capacity() - p.outRate / 4);
  while (!p.eof && !p.failed && p.queue->Count() < want) {
    ReadPacket(p);
    if (p.videoCodec && p.videoPackets.size() > kVideoBacklog) AdvanceVideo(p, ClockLocked(p));
  }
}

void CheckEnd(Player& p) {
  if (!p.running || p.ended) return;
  bool atEnd;
  if (p.audioClock) {
    atEnd = p.eof && p.queue->Count() == 0;
  } else if (p.duration > 0) {
    atEnd = ClockLocked(p) >= p.duration;
  } else {
    atEnd = p.eof && (p.videoCodec == nullptr || p.videoDrained);
  }
  if (!atEnd) return;
  p.basePos = p.duration > 0 ? p.duration : ClockLocked(p);
  p.ended = true;
  p.events.push_back(MediaEvent::kComplete);
}

void DecodeAhead(Player* p) {
  std::unique_lock hold(p->lock);
  while (!p->quit) {
    if (p->running && !p->ended && p->mixSlot != 0) {
      FillAudio(*p, static_cast<size_t>(p->outRate * kAudioAheadSec));
    }
    p->wake.wait_for(hold, std::chrono::milliseconds(10));
  }
}

void Shutdown(Player& p) {
  {
    std::lock_guard hold(p.lock);
    p.quit = true;
    StopLocked(p);
  }
  p.wake.notify_all();
  if (p.thread.joinable()) p.thread.join();
  Mixer().Detach(p.mixSlot, p.mixSource);
}

// Converts the current frame into `into`; false before the first frame.
bool ConvertCurrent(Player& p, const MutableFrameView& into) {
  if (!p.hasCurrent || into.pixels == nullptr || into.width <= 0 || into.height <= 0) {
    return false;
  }
  const AVFrame* frame = p.current.get();
  p.sws.reset(sws_getCachedContext(
      p.sws.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
      into.width, into.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!p.sws) return false;
  std::uint8_t* planes[4] = {into.pixels, nullptr, nullptr, nullptr};
  int strides[4] = {into.pitch, 0, 0, 0};
  sws_scale(p.sws.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
  return true;
}

bool TakeLocked(Player& p, const MutableFrameView& into) {
  if (!p.videoCodec) return false;
  AdvanceVideo(p, ClockLocked(p));
  return ConvertCurrent(p, into);
}

// An mpeg program stream is sought by its time stamps, which only the first piece of a picture
// carries: a seek lands inside a picture, and the decoder passes over the rest of that group of
// pictures. Its start is therefore sought by the byte, and other times a second early, so that
// the group holding the time asked for is read whole (the frames before it are passed over).
bool SeekFormat(Player& p, double sec) {
  AVFormatContext* format = p.format.get();
  const bool program = std::strcmp(format->iformat->name, "mpeg") == 0;
  if (program && sec <= 0 && av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) >= 0) return true;
  const double early = program ? kProgramSeekLeadSec : 0;
  const auto target = static_cast<std::int64_t>((sec - early + p.startSec) * AV_TIME_BASE);
  return av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) >= 0 ||
         avformat_seek_file(format, -1, INT64_MIN, target, INT64_MAX, 0) >= 0;
}

}  // namespace

MediaPlayer MediaOpen(std::string_view path) {
  // Failures are answered by the return value; ffmpeg's own messages would only be noise.
  av_log_set_level(AV_LOG_QUIET);
  auto p = std::make_shared<Player>();
  if (!p->packet || !p->audioFrame || !p->current || !p->pending) return 0;
  AVFormatContext* raw = avformat_alloc_context();
  if (raw == nullptr) return 0;
  raw->format_whitelist = av_strdup(kDemuxers);
  raw->protocol_whitelist = av_strdup("file");
  const std::string url = "file:" + ResolvePath(path);
  if (avformat_open_input(&raw, url.c_str(), nullptr, nullptr) < 0) return 0;
  p->format.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return 0;

  const int audio = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (audio >= 0 && (p->audioCodec = OpenDecoder(raw, audio))) p->audioStream = audio;
  const int video = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video >= 0) {
    const AVCodecParameters* par = raw->streams[video]->codecpar;
    if (SideTooLarge(par->width, par->height)) return 0;
    if ((p->videoCodec = OpenDecoder(raw, video))) p->videoStream = video;
  }
  if (!p->audioCodec && !p->videoCodec) return 0;
  if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) {
    p->duration = static_cast<double>(raw->duration) / AV_TIME_BASE;
  }
  if (raw->start_time != AV_NOPTS_VALUE) {
    p->startSec = static_cast<double>(raw->start_time) / AV_TIME_BASE;
  }
  // Without a sound device the sound is not decoded at all and the clock is the counter's.
  if (p->audioCodec && AudioIsOpen()) {
    p->outRate = AudioDeviceFormat().rate;
    p->queue->ring.assign(static_cast<size_t>(p->outRate * kAudioQueueSec) * 2, 0);
    auto source = std::make_unique<MediaSource>(p->queue);
    p->mixSource = source.get();
    p->mixSlot = Mixer().Attach(std::move(source));
    if (p->mixSlot == 0) p->mixSource = nullptr;
  }

  std::lock_guard hold(tableLock);
  for (int i = 0; i < kMaxMediaPlayers; ++i) {
    if (!players[i]) {
      players[i] = std::move(p);
      return i + 1;
    }
  }
  return 0;
}

void MediaClose(MediaPlayer player) {
  std::shared_ptr<Player> p;
  {
    std::lock_guard hold(tableLock);
    if (player < 1 || player > kMaxMediaPlayers) return;
    p = std::move(players[player - 1]);
  }
  if (p) Shutdown(*p);
}

void MediaCloseAll() {
  for (int i = 1; i <= kMaxMediaPlayers; ++i) MediaClose(i);
}

double MediaDuration(MediaPlayer player) {
  auto p = Find(player);
  return p ? p->duration : 0;
}

bool MediaHasVideo(MediaPlayer player) {
  auto p = Find(player);
  return p && p->videoCodec;
}

bool MediaHasAudio(MediaPlayer player) {
  auto p = Find(player);
  return p && p->audioCodec;
}

bool MediaSeek(MediaPlayer player, double sec) {
  auto p = Find(player);
  if (!p) return false;
  std::lock_guard hold(p->lock);
  sec = std::max(0.0, p->duration > 0 ? std::min(sec, p->duration) : sec);
  if (!SeekFormat(*p, sec)) return false;
  if (p->audioCodec) avcodec_flush_buffers(p->audioCodec.get());
  if (p->videoCodec) avcodec_flush_buffers(p->videoCodec.get());
  p->swr.reset();
  p->queue->Clear();
  while (!p->videoPackets.empty()) {
    ReusePacket(*p, std::move(p->videoPackets.front()));
    p->videoPackets.pop_front();
  }
  av_frame_unref(p->current.get());
  av_frame_unref(p->pending.get());
  p->hasCurrent = p->hasPending = false;
  p->videoFlushSent = p->videoDrained = false;
  p->lastVideoPts = sec;
  p->eof = p->ended = p->failed = false;
  p->events.clear();
  p->skipAudioUntil = sec;
  p->basePos = sec;
  p->consumedAtRun = p->queue->consumed.load();
  p->runStartMs = NowMs();
  return true;
}

bool MediaRun(MediaPlayer player) {
  auto p = Find(player);
  if (!p) return false;
  {
    std::lock_guard hold(p->lock);
    if (p->running) return true;
    p->audioClock = p->mixSlot != 0 && AudioIsOpen();
    p->consumedAtRun = p->queue->consumed.load();
    p->runStartMs = NowMs();
    p->running = true;
    p->queue->playing = true;
    if (ActiveBackend() == Backend::kSdl && !p->thread.joinable()) {
      p->thread = std::thread(DecodeAhead, p.get());
    }
  }
  p->wake.notify_all();
  return true;
}

void MediaStop(MediaPlayer player) {
  auto p = Find(player);
  if (!p) return;
  std::lock_guard hold(p->lock);
  if (p->running) StopLocked(*p);
}

bool MediaIsRunning(MediaPlayer player) {
  auto p = Find(player);
  if (!p) return false;
  std::lock_guard hold(p->lock);
  return p->running;
}

double MediaPosition(MediaPlayer player) {
  auto p = Find(player);
  if (!p) return -1;
  std::lock_guard hold(p->lock);
  CheckEnd(*p);
  return ClockLocked(*p);
}

MediaEvent MediaPollEvent(MediaPlayer player) {
  auto p = Find(player);
  if (!p) return MediaEvent::kNone;
  std::lock_guard hold(p->lock);
  CheckEnd(*p);
  if (p->events.empty()) return MediaEvent::kNone;
  const MediaEvent event = p->events.front();
  p->events.pop_front();
  return event;
}

void MediaSetVolume(MediaPlayer player, int hundredthsDb) {
  auto p = Find(player);
  if (p) p->queue->gain = GainOfVolume(std::clamp(hundredthsDb, kAudioVolumeSilent, 0));
}

void MediaSetVideoRect(MediaPlayer player, const Rect& rect) {
  auto p = Find(player);
  if (!p) return;
  std::lock_guard hold(p->lock);
  p->videoRect = rect;
}

Rect MediaVideoRect(MediaPlayer player) {
  auto p = Find(player);
  if (!p) return {};
  std::lock_guard hold(p->lock);
  return p->videoRect;
}

int MediaNextVideoFrameMs() {
  int soonest = -1;
  for (int i = 1; i <= kMaxMediaPlayers; ++i) {
    auto p = Find(i);
    if (!p) continue;
    std::lock_guard hold(p->lock);
    if (!p->running || p->ended || !p->videoCodec || p->videoDrained) continue;
    int ms = 0;
    if (p->hasPending) {
      const double due = p->pendingPts;
      ms = std::max(0, static_cast<int>(std::ceil((due - ClockLocked(*p)) * 1000)));
    }
    soonest = soonest < 0 ? ms : std::min(soonest, ms);
  }
  return soonest;
}

bool MediaTakeVideoFrame(MediaPlayer player, const MutableFrameView& into) {
  auto p = Find(player);
  if (!p) return false;
  std::lock_guard hold(p->lock);
  return TakeLocked(*p, into);
}

void DrawMediaVideo(const MutableFrameView& picture) {
  for (int i = 1; i <= kMaxMediaPlayers; ++i) {
    auto p = Find(i);
    if (!p) continue;
    std::lock_guard hold(p->lock);
    const Rect rect = p->videoRect;
    if (!p->running || rect.Empty() || !p->videoCodec) continue;
    const Rect shown = ClipToFrame(rect, picture.width, picture.height);
    if (shown.Empty()) continue;
    if (shown == rect) {
      TakeLocked(*p, {picture.pixels + static_cast<size_t>(rect.y) * picture.pitch + rect.x * 4,
                      rect.width, rect.height, picture.pitch});
      continue;
    }
    // A rectangle reaching past the picture: the whole frame is scaled to it, then cut.
    p->scratch.resize(static_cast<size_t>(rect.width) * rect.height * 4);
    if (!TakeLocked(*p, {p->scratch.data(), rect.width, rect.height, rect.width * 4})) continue;
    for (int y = 0; y < shown.height; ++y) {
      const std::uint8_t* from =
          p->scratch.data() +
          (static_cast<size_t>(shown.y - rect.y + y) * rect.width + (shown.x - rect.x)) * 4;
      std::memcpy(picture.pixels + static_cast<size_t>(shown.y + y) * picture.pitch + shown.x * 4,
                  from, static_cast<size_t>(shown.width) * 4);
    }
  }
}

bool MediaVideoShown() {
  for (int i = 1; i <= kMaxMediaPlayers; ++i) {
    auto p = Find(i);
    if (!p) continue;
    std::lock_guard hold(p->lock);
    if (p->running && !p->videoRect.Empty() && p->videoCodec) return true;
  }
  return false;
}

void FillMediaForMix(int frames) {
  // The open players, taken under one hold of the table: the mix runs this for every piece.
  std::array<std::shared_ptr<Player>, kMaxMediaPlayers> open;
  size_t count = 0;
  {
    std::lock_guard hold(tableLock);
    for (const auto& p : players) {
      if (p) open[count++] = p;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    Player* p = open[i].get();
    std::lock_guard hold(p->lock);
    if (p->running && !p->ended && p->audioClock) FillAudio(*p, static_cast<size_t>(frames));
  }
}

}  // namespace sf::platform
