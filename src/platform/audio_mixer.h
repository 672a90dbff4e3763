// Internal to src/platform: the mixer that both audio back ends run, and what each back end does
// for the device. audio_device.cpp routes the device calls to the back end chosen at open.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_device.h"

namespace sf::platform {

// Something the mixer pulls sound from. MixInto adds `frames` stereo frames at the device's rate
// into sum (left, right pairs) and runs under the mixer's lock: it must not block or allocate.
class MixSource {
 public:
  virtual ~MixSource() = default;
  virtual void MixInto(std::int32_t* sum, int frames, int deviceRate) = 0;
};

// A ring buffer of PCM data in its own format, played from its cursor.
class RingSource final : public MixSource {
 public:
  static constexpr std::int32_t kUnityGain = 1 << 16;

  RingSource(const AudioFormat& format, int ringBytes);

  void MixInto(std::int32_t* sum, int frames, int deviceRate) override;

  const AudioFormat& Format() const { return format_; }
  int RingBytes() const { return static_cast<int>(bytes_.size()); }
  bool Write(int offset, const void* bytes, int count);
  bool IsSilent(int from, int to) const;
  void Play(bool loop);
  void SetLooping(bool loop) { looping_ = loop; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  int Position() const { return cursorBytes_.load(std::memory_order_relaxed); }
  void SetVolume(int hundredthsDb);

 private:
  template <int kBits, int kChannels>
  void MixFormat(std::int32_t* sum, int frames, int deviceRate);

  AudioFormat format_;
  std::vector<std::uint8_t> bytes_;
  int frameCount_ = 0;
  int frame_ = 0;            // the cursor in frames
  std::uint32_t phase_ = 0;  // the fraction of a source frame passed, in 1/2^32
  std::atomic<int> cursorBytes_{0};
  bool playing_ = false;
  bool looping_ = false;
  std::int32_t gain_ = kUnityGain;
};

// The set of buffers and the device format they are mixed to. Every member takes the lock.
class AudioMixer {
 public:
  AudioMixer();

  void SetDeviceFormat(const AudioFormat& format);
  AudioFormat DeviceFormat();

  // Writes `frames` frames of the device format into out.
  void Mix(void* out, int frames);

  // In the first free of the 64 slots, or in the CD's own slot when reserved is true.
  AudioBuffer Create(const AudioFormat& format, int ringBytes, bool reserved = false);
  // Runs fn(RingSource&) on the buffer under the lock; false for an unknown buffer.
  template <typename Fn>
  bool WithRing(AudioBuffer buffer, Fn fn) {
    std::lock_guard hold(lock_);
    RingSource* ring = FindRing(buffer);
    if (ring == nullptr) return false;
    fn(*ring);
    return true;
  }
  void Free(AudioBuffer buffer);
  void FreeAll();
  // Puts a source of another kind (a media player's sound) into a free slot: its slot number
  // 1..kMaxAudioBuffers, or 0 when all are taken. Detach takes it out when the slot still holds
  // that source (closing the device empties every slot); the ring calls above do not see it.
  int Attach(std::unique_ptr<MixSource> source);
  void Detach(int slot, const MixSource* source);

 private:
  // The frames mixed in one pass; a device that asks for more at once is given several.
  static constexpr int kChunkFrames = 1024;

  RingSource* FindRing(AudioBuffer buffer);

  static constexpr int kSlots = kCdAudioBuffer;

  std::mutex lock_;
  AudioFormat device_;
  std::array<std::unique_ptr<MixSource>, kSlots> slots_;
  std::array<std::int32_t, kChunkFrames * 2> sum_{};
};

AudioMixer& Mixer();

// What each back end does for the device itself.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Open(const AudioFormat& format) = 0;
  virtual void Close() = 0;
  // A pause lets the device go (an idle device keeps no thread of its own running); the resume
  // takes it again in the format it was opened in, false when it cannot.
  virtual bool Pause(bool paused) = 0;
};

AudioBackend& SdlAudio();
AudioBackend& HeadlessAudio();

// Headless, nothing decodes ahead: before each mix the running media players decode the sound
// the next `frames` device frames need (media.cpp).
void FillMediaForMix(int frames);

// Adds `count` 16-bit samples, each times gain / 65536, to the sums: a source's part of the mix.
void AddSamples16(std::int32_t* sum, const std::int16_t* from, size_t count, std::int32_t gain);

// The gain factor of a volume in hundredths of a decibel, 1.0 = 65536; 0 dB is exactly unity and
// kAudioVolumeSilent exactly 0.
std::int32_t GainOfVolume(int hundredthsDb);

}  // namespace sf::platform
