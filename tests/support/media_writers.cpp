/*
 * Encodes synthetic pictures and tones into media files, and decodes such files again to give
 * reference pixels and samples. The writer sets up a track per wanted stream, then repeatedly
 * feeds the track that is earlier in time and moves the finished packets to the muxer, flushing
 * each encoder when its track reaches the end. The reference functions share one path: open the
 * best stream of a type, run its packets through the decoder, and hand the frames to a callback
 * that converts them.
 */
#include "support/media_writers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/ffmpeg_handles.h"

namespace sf::test {

namespace {

using platform::CodecPtr;
using platform::FramePtr;
using platform::PacketPtr;

// Closes the output file before freeing the context, since avformat_free_context does not close
// pb. pb is still null when setup fails before avio_open.
struct OutputCloser {
  void operator()(AVFormatContext* c) const {
    if (c->pb != nullptr) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};

// The encoder side of one stream. The stream belongs to the output context, while the codec and
// the reused frame belong to the track. A track that is not wanted keeps a null codec.
struct Track {
  AVStream* stream = nullptr;
  CodecPtr codec;
  FramePtr frame{av_frame_alloc()};
  std::int64_t next = 0;  // the next frame's time in the codec's time base
  bool done = false;
};

// Moves the packets the encoder has ready to the muxer. EAGAIN (it wants more input) and EOF (it
// is fully flushed) are the normal ends of the loop; other errors give false.
bool Drain(AVFormatContext* out, Track& track, AVPacket* packet) {
  int result;
  while ((result = avcodec_receive_packet(track.codec.get(), packet)) >= 0) {
    // The muxer may choose another time base than the one AddTrack asked for. With a stream base
    // of 1/90000, picture 1 at 1/25 becomes 3600.
    av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
    packet->stream_index = track.stream->index;
    // This call takes over the packet's data and leaves the packet blank, so the next receive can
    // reuse it.
    if (av_interleaved_write_frame(out, packet) < 0) return false;
  }
  return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

// Must run before the file header is written, because the header describes the streams and the
// codec parameters copied here. It also allocates the one frame that is refilled for the whole
// track.
bool AddTrack(AVFormatContext* out, Track& track, AVCodecID id, const MediaSpec& spec, bool video) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (codec == nullptr) return false;
  track.stream = avformat_new_stream(out, nullptr);
  track.codec.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = track.codec.get();
  if (video) {
    c->width = spec.width;
    c->height = spec.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, spec.fps};
    c->framerate = AVRational{spec.fps, 1};
    // A key frame comes at least every 6 pictures, and without B-frames the packets leave in
    // display order.
    c->gop_size = 6;
    c->max_b_frames = 0;
    c->bit_rate = 800000;
  } else {
    c->sample_rate = spec.rate;
    // Takes the first sample format the encoder lists, which is why FillTone has to branch on the
    // format.
    c->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&c->ch_layout, spec.channels);
    c->time_base = AVRational{1, spec.rate};
    c->bit_rate = 128000;
  }
  // Such containers keep the codec headers in the file header instead of the packets. The flag has
  // to be set before avcodec_open2 to have an effect.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0) return false;
  if (avcodec_parameters_from_context(track.stream->codecpar, c) < 0) return false;
  track.stream->time_base = c->time_base;
  AVFrame* f = track.frame.get();
  if (video) {
    f->format = c->pix_fmt;
    f->width = c->width;
    f->height = c->height;
  } else {
    f->format = c->sample_fmt;
    f->sample_rate = c->sample_rate;
    av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    // Encoders with a fixed frame size must get that many samples per frame; a frame_size of 0
    // means the count is free, and 1024 is used.
    f->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
  }
  return av_frame_get_buffer(f, 0) >= 0;
}

// A picture that moves every frame, so each frame decodes to something different.
void FillPicture(AVFrame* f, std::int64_t index) {
  for (int y = 0; y < f->height; ++y) {
    for (int x = 0; x < f->width; ++x) {
      // The cast wraps the sum at 256. At x 10, y 5 of picture 2 the value is 30 + 10 + 14 = 54.
      // Rows are stepped by linesize because they may be padded beyond the width.
      f->data[0][y * f->linesize[0] + x] = static_cast<std::uint8_t>(x * 3 + y * 2 + index * 7);
    }
  }
  // The two colour planes of YUV420P have half the width and height of the brightness plane.
  for (int y = 0; y < f->height / 2; ++y) {
    for (int x = 0; x < f->width / 2; ++x) {
      f->data[1][y * f->linesize[1] + x] = static_cast<std::uint8_t>(128 + x + index * 5);
      f->data[2][y * f->linesize[2] + x] = static_cast<std::uint8_t>(64 + y * 2 + index * 3);
    }
  }
}

// A 440 Hz tone (the right channel a fifth above), in whatever sample format the encoder takes.
void FillTone(AVFrame* f, std::int64_t first) {
  const auto format = static_cast<AVSampleFormat>(f->format);
  const bool planar = av_sample_fmt_is_planar(format);
  const int channels = f->ch_layout.nb_channels;
  for (int i = 0; i < f->nb_samples; ++i) {
    for (int ch = 0; ch < channels; ++ch) {
      // Time runs from the start of the track, not of the frame, so the wave continues without a
      // jump from one frame to the next.
      const double t = static_cast<double>(first + i) / f->sample_rate;
      const double v = 0.3 * std::sin(2 * M_PI * (ch == 0 ? 440.0 : 660.0) * t);
      // Planar formats keep one plane per channel; packed ones interleave the channels in plane 0,
      // where sample 3 of the right channel of stereo is at 3 * 2 + 1 = 7.
      const int at = planar ? i : i * channels + ch;
      std::uint8_t* plane = f->data[planar ? ch : 0];
      if (format == AV_SAMPLE_FMT_FLTP || format == AV_SAMPLE_FMT_FLT) {
        reinterpret_cast<float*>(plane)[at] = static_cast<float>(v);
      } else if (format == AV_SAMPLE_FMT_S32P || format == AV_SAMPLE_FMT_S32) {
        reinterpret_cast<std::int32_t*>(plane)[at] = static_cast<std::int32_t>(v * 2147483647.0);
      } else {
        reinterpret_cast<std::int16_t*>(plane)[at] = static_cast<std::int16_t>(v * 32767);
      }
    }
  }
}

}  // namespace

bool WriteMediaFile(const std::string& path, const MediaSpec& spec) {
  // The log level is process-wide, so ffmpeg stays quiet after this call too.
  av_log_set_level(AV_LOG_QUIET);
  const char* muxer = "mp3";
  AVCodecID videoId = AV_CODEC_ID_MPEG1VIDEO;
  AVCodecID audioId = AV_CODEC_ID_MP2;
  switch (spec.kind) {
    case MediaKind::kMp3:
      audioId = AV_CODEC_ID_MP3;
      break;
    case MediaKind::kMpeg:
      muxer = "mpeg";
      break;
    case MediaKind::kAsf:
      muxer = "asf";
      videoId = AV_CODEC_ID_WMV2;
      audioId = AV_CODEC_ID_WMAV2;
      break;
    case MediaKind::kAvi:
      muxer = "avi";
      break;
  }
  const bool video = spec.video && spec.kind != MediaKind::kMp3;
  AVFormatContext* raw = nullptr;
  if (avformat_alloc_output_context2(&raw, nullptr, muxer, path.c_str()) < 0) {
    ADD_FAILURE() << "no muxer " << muxer;
    return false;
  }
  // Owns the context from here on, so each later return closes the file. The tracks are declared
  // after it and are therefore destroyed first.
  std::unique_ptr<AVFormatContext, OutputCloser> out(raw);
  Track audioTrack, videoTrack;
  if ((spec.audio && !AddTrack(raw, audioTrack, audioId, spec, false)) ||
      (video && !AddTrack(raw, videoTrack, videoId, spec, true))) {
    ADD_FAILURE() << "cannot set up the encoders for " << path;
    return false;
  }
  if (avio_open(&raw->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
      avformat_write_header(raw, nullptr) < 0) {
    ADD_FAILURE() << "cannot write " << path;
    return false;
  }
  PacketPtr packet(av_packet_alloc());
  // An unwanted track counts as done from the start. This also keeps the loop below from touching
  // its null codec.
  audioTrack.done = !spec.audio;
  videoTrack.done = !video;
  // The ends are in each codec's own units: one second is 44100 samples at that rate and 25
  // pictures at 25 fps. Sound is sent in whole frames, so with 1152 samples per frame it takes 39
  // frames, or 44928 samples, to pass 44100.
  const auto audioEnd = static_cast<std::int64_t>(spec.seconds * spec.rate);
  const auto videoEnd = static_cast<std::int64_t>(spec.seconds * spec.fps);
  bool ok = true;
  while (ok && !(audioTrack.done && videoTrack.done)) {
    // The track whose next frame is earlier goes first, video on a tie. Picture 1 at 25 fps is at
    // 0.040 s and sample 1152 at 44100 Hz is at about 0.026 s, so sound is next. This keeps the
    // muxer from having to buffer one stream for long.
    const bool takeVideo =
        !videoTrack.done &&
        (audioTrack.done || av_compare_ts(videoTrack.next, videoTrack.codec->time_base,
                                          audioTrack.next, audioTrack.codec->time_base) <= 0);
    Track& track = takeVideo ? videoTrack : audioTrack;
    const std::int64_t end = takeVideo ? videoEnd : audioEnd;
    AVFrame* f = track.frame.get();
    if (track.next >= end) {
      // A null frame tells the encoder to give out what it still holds; Drain then runs until EOF.
      ok = avcodec_send_frame(track.codec.get(), nullptr) >= 0 && Drain(raw, track, packet.get());
      track.done = true;
      continue;
    }
    // The encoder may still hold a reference to the buffer of the last frame. This gives the frame
    // a buffer of its own before it is overwritten.
    ok = av_frame_make_writable(f) >= 0;
    if (takeVideo) {
      FillPicture(f, track.next);
    } else {
      FillTone(f, track.next);
    }
    f->pts = track.next;
    track.next += takeVideo ? 1 : f->nb_samples;
    ok = ok && avcodec_send_frame(track.codec.get(), f) >= 0 && Drain(raw, track, packet.get());
  }
  ok = ok && av_write_trailer(raw) >= 0;
  if (!ok) ADD_FAILURE() << "encoding " << path << " failed";
  return ok;
}

namespace {

// Opens the file and the decoder of its best stream of the type; false when there is none.
bool OpenReference(const std::string& path, AVMediaType type, platform::InputPtr* format,
                   CodecPtr* codec, int* stream) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
  // The handle takes the context at once, so the failure returns below still close the file.
  format->reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return false;
  *stream = av_find_best_stream(raw, type, -1, -1, nullptr, 0);
  if (*stream < 0) return false;
  const AVCodecParameters* par = raw->streams[*stream]->codecpar;
  const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
  codec->reset(avcodec_alloc_context3(decoder));
  (*codec)->pkt_timebase = raw->streams[*stream]->time_base;
  return avcodec_parameters_to_context(codec->get(), par) >= 0 &&
         avcodec_open2(codec->get(), decoder, nullptr) >= 0;
}

// Feeds every packet of the stream through the decoder, calling take(frame) for each frame.
template <typename Take>
void DecodeAll(AVFormatContext* format, AVCodecContext* codec, int stream, Take take) {
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  // Empties the decoder after every packet: one packet may give no frame or several, and a decoder
  // with frames waiting may refuse the next packet.
  auto receive = [&] {
    while (avcodec_receive_frame(codec, frame.get()) >= 0) {
      take(frame.get());
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(format, packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      avcodec_send_packet(codec, packet.get());
      receive();
    }
    av_packet_unref(packet.get());
  }
  // A null packet starts the final drain, which brings out the frames the decoder held back.
  avcodec_send_packet(codec, nullptr);
  receive();
}

}  // namespace

std::vector<std::uint8_t> ReferenceVideoFrame(const std::string& path, double sec, int width,
                                              int height) {
  platform::InputPtr format;
  CodecPtr codec;
  int stream = -1;
  if (!OpenReference(path, AVMEDIA_TYPE_VIDEO, &format, &codec, &stream)) return {};
  // Frame times count in the stream's time base and the file's start in AV_TIME_BASE units. Both
  // are turned into seconds, so that sec is measured from the start of the file.
  const double timeBase = av_q2d(format->streams[stream]->time_base);
  const double start = format->start_time == AV_NOPTS_VALUE
                           ? 0
                           : static_cast<double>(format->start_time) / AV_TIME_BASE;
  FramePtr latest(av_frame_alloc());
  bool found = false;
  // A frame without a time stamp (the last of an mpeg stream) follows the one before it.
  const double step = av_q2d(av_inv_q(format->streams[stream]->avg_frame_rate));
  double last = 0;
  DecodeAll(format.get(), codec.get(), stream, [&](AVFrame* frame) {
    last = frame->best_effort_timestamp == AV_NOPTS_VALUE
               ? last + step
               : frame->best_effort_timestamp * timeBase - start;
    // The small margin keeps a frame whose computed time lands a rounding error above sec. Later
    // frames are still decoded but do not replace the one kept.
    if (last <= sec + 1e-6) {
      // av_frame_ref needs a blank target, so the previous frame is let go first. The new one is
      // shared by reference, without copying its pixels.
      av_frame_unref(latest.get());
      av_frame_ref(latest.get(), frame);
      found = true;
    }
  });
  if (!found) return {};
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  SwsContext* sws =
      sws_getContext(latest->width, latest->height, static_cast<AVPixelFormat>(latest->format),
                     width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
  int strides[4] = {width * 4, 0, 0, 0};
  sws_scale(sws, latest->data, latest->linesize, 0, latest->height, planes, strides);
  sws_freeContext(sws);
  return pixels;
}

std::vector<std::int16_t> ReferenceAudio(const std::string& path, int rate) {
  platform::InputPtr format;
  CodecPtr codec;
  int stream = -1;
  if (!OpenReference(path, AVMEDIA_TYPE_AUDIO, &format, &codec, &stream)) return {};
  std::vector<std::int16_t> out;
  SwrContext* swr = nullptr;
  DecodeAll(format.get(), codec.get(), stream, [&](AVFrame* frame) {
    // The resampler is made from the first frame, when the decoder's actual layout, format and
    // rate are known. A stream without frames leaves it null and the result empty.
    if (swr == nullptr) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, rate, &frame->ch_layout,
                          static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                          nullptr);
      swr_init(swr);
    }
    // An upper bound that includes samples the resampler still holds. It counts per channel, hence
    // the factor 2 for stereo here and again when the samples are appended.
    const int room = swr_get_out_samples(swr, frame->nb_samples);
    std::vector<std::int16_t> chunk(static_cast<size_t>(room) * 2);
    auto* to = reinterpret_cast<std::uint8_t*>(chunk.data());
    const int made = swr_convert(
        swr, &to, room, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    out.insert(out.end(), chunk.begin(), chunk.begin() + std::max(made, 0) * 2);
  });
  swr_free(&swr);
  return out;
}

}  // namespace sf::test
