// Media fixtures encoded at test time with libavcodec's own encoders (mp3 through libmp3lame,
// MPEG-1 video with MP2 sound, WMV2 with WMA2), and a plain decode of such a file with ffmpeg's
// libraries, for comparing with what the engine's player gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf::test {

enum class MediaKind {
  kMp3,   // mp3 sound only
  kMpeg,  // MPEG-1 video with MP2 sound in an mpeg program stream
  kAsf,   // WMV2 video with WMA2 sound in asf
  kAvi,   // MPEG-1 video with MP2 sound in avi
};

struct MediaSpec {
  MediaKind kind = MediaKind::kMp3;
  double seconds = 1.0;
  int rate = 44100;
  int channels = 2;
  bool audio = true;
  bool video = true;  // ignored for kMp3
  int width = 64;
  int height = 48;
  int fps = 25;
};

// Writes the file; false (with a test failure) when an encoder or muxer refuses.
bool WriteMediaFile(const std::string& path, const MediaSpec& spec);

// The latest video frame with a time at or before sec, as ffmpeg decodes it, converted to
// width x height blue-green-red-unused pixels as the player converts (rows width * 4 apart).
// Empty when the file has no such frame.
std::vector<std::uint8_t> ReferenceVideoFrame(const std::string& path, double sec, int width,
                                              int height);

// The whole sound of the file decoded and resampled to 16-bit stereo at rate.
std::vector<std::int16_t> ReferenceAudio(const std::string& path, int rate);

}  // namespace sf::test
