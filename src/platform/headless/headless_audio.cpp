/*
 * Stands in for a sound device by mixing into memory in step with the clock instead of playing.
 * One state record is shared by the backend, which opens, pauses and closes the device, and by the
 * free functions, which drive the mixing and read the result. Each pump turns elapsed milliseconds
 * into whole frames and mixes them into the capture, or into a scratch buffer when none is kept.
 * Closing the device writes the capture to a WAV file if a path was set.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/audio_mixer.h"
#include "platform/cd_audio.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

namespace sf::platform::headless {

namespace {

struct AudioState {
  bool open = false;
  bool paused = false;
  bool failNextOpen = false;
  AudioFormat format;
  // What was mixed since the device opened in this format; kept for tests and, in a program
  // run, only when a capture file is asked for.
  bool keepCapture = true;
  std::vector<std::uint8_t> capture;
  AudioFormat captureFormat;
  std::string captureFile;
  std::vector<std::uint8_t> scratch;  // the mix of a run that keeps no capture
  // The virtual-time pump: the clock at the last pump and the frames owed below one.
  std::uint32_t lastPump = 0;
  // Counted in thousandths of a frame (rate x ms), so it is below 1000 between pumps.
  std::uint64_t owed = 0;
};

AudioState audio;

std::uint32_t Now() { return UsingVirtualClock() ? VirtualTime() : TimeGetTime(); }

void PutLe(std::vector<std::uint8_t>* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void WriteCaptureFile() {
  if (audio.captureFile.empty()) return;
  const AudioFormat& f = audio.captureFormat;
  const auto dataBytes = static_cast<std::uint32_t>(audio.capture.size());
  std::vector<std::uint8_t> header;
  header.insert(header.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the data.
  PutLe(&header, 36 + dataBytes, 4);
  header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(&header, 16, 4);
  PutLe(&header, 1, 2);  // PCM
  PutLe(&header, static_cast<std::uint32_t>(f.channels), 2);
  PutLe(&header, static_cast<std::uint32_t>(f.rate), 4);
  PutLe(&header, static_cast<std::uint32_t>(f.rate * f.FrameBytes()), 4);
  PutLe(&header, static_cast<std::uint32_t>(f.FrameBytes()), 2);
  PutLe(&header, static_cast<std::uint32_t>(f.bits), 2);
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  PutLe(&header, dataBytes, 4);
  std::ofstream file(audio.captureFile, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(header.data()),
             static_cast<std::streamsize>(header.size()));
  file.write(reinterpret_cast<const char*>(audio.capture.data()),
             static_cast<std::streamsize>(audio.capture.size()));
  if (!file) {
    std::fprintf(stderr, "sunfable: cannot write the sound capture %s\n",
                 audio.captureFile.c_str());
  }
}

class HeadlessAudioBackend final : public AudioBackend {
 public:
  bool Open(const AudioFormat& format) override {
    if (audio.failNextOpen) {
      audio.failNextOpen = false;
      return false;
    }
    // Reopening in the same format appends to the capture; another format must start afresh,
    // because the file's single header describes all its data.
    if (!(format == audio.captureFormat)) audio.capture.clear();
    audio.captureFormat = format;
    audio.format = format;
    audio.open = true;
    audio.paused = false;
    // Time that passed before the opening is not owed as sound.
    audio.lastPump = Now();
    audio.owed = 0;
    return true;
  }
  void Close() override {
    if (!audio.open) return;
    audio.open = false;
    WriteCaptureFile();
  }
  bool Pause(bool paused) override {
    // A pending failure also refuses a resume, and is used up by it; pausing leaves it pending.
    if (!paused && audio.failNextOpen) {
      audio.failNextOpen = false;
      return false;
    }
    audio.paused = paused;
    return true;
  }
};

void WriteCaptureAtExit() {
  if (audio.open) WriteCaptureFile();
}

}  // namespace

void MixAudioFrames(int frames) {
  if (!audio.open || audio.paused || frames <= 0) return;
  FillMediaForMix(frames);
  const size_t bytes = static_cast<size_t>(frames) * audio.format.FrameBytes();
  if (audio.keepCapture) {
    const size_t start = audio.capture.size();
    audio.capture.resize(start + bytes);
    Mixer().Mix(audio.capture.data() + start, frames);
  } else {
    if (audio.scratch.size() < bytes) audio.scratch.resize(bytes);
    Mixer().Mix(audio.scratch.data(), frames);
  }
}

void PumpAudio() {
  const std::uint32_t now = Now();
  // A clock set far ahead by a test is not owed as hours of sound.
  const std::uint32_t elapsed = std::min<std::uint32_t>(now - audio.lastPump, 10000);
  // Moved on even while closed or paused, so that this time is not mixed later.
  audio.lastPump = now;
  if (!audio.open || audio.paused) {
    audio.owed = 0;
    return;
  }
  // At 22050 Hz, 16 ms adds 352800: 352 frames are mixed and 800 carried. The next 16 ms make
  // 353600: 353 frames, 600 carried.
  audio.owed += static_cast<std::uint64_t>(elapsed) * static_cast<std::uint64_t>(audio.format.rate);
  const auto frames = static_cast<int>(audio.owed / 1000);
  audio.owed %= 1000;
  MixAudioFrames(frames);
}

const std::vector<std::uint8_t>& AudioCapture() { return audio.capture; }

// Copies the bytes in the host's byte order; an odd last byte is dropped.
std::vector<std::int16_t> AudioCaptureSamples() {
  std::vector<std::int16_t> samples(audio.capture.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), audio.capture.data(), samples.size() * 2);
  return samples;
}

void ClearAudioCapture() { audio.capture.clear(); }

void FailNextAudioOpen() { audio.failNextOpen = true; }

void SetAudioCaptureFile(const std::string& path) {
  static bool atExitSet = false;
  audio.captureFile = path;
  audio.keepCapture = true;
  // Registered once however often the path changes; the handler reads the path set at exit.
  if (!atExitSet) {
    atExitSet = true;
    std::atexit(WriteCaptureAtExit);
  }
}

void KeepAudioCapture(bool keep) {
  audio.keepCapture = keep || !audio.captureFile.empty();
  // Swapping with an empty vector gives the memory back, where clear() would keep its capacity.
  if (!audio.keepCapture) std::vector<std::uint8_t>().swap(audio.capture);
}

void ResetAudio() {
  FakeCdReset();
  AudioClose();
  // Comes last, since closing the device still needs the capture and its path.
  audio = AudioState{};
}

}  // namespace sf::platform::headless

namespace sf::platform {

AudioBackend& HeadlessAudio() {
  static headless::HeadlessAudioBackend backend;
  return backend;
}

}  // namespace sf::platform
