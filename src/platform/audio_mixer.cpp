#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace sf::platform {

namespace {

template <int kBits, int kChannels>
inline void ReadFrame(const std::uint8_t* p, std::int32_t* left, std::int32_t* right) {
  if constexpr (kBits == 16) {
    std::int16_t l;
    std::memcpy(&l, p, 2);
    *left = l;
    if constexpr (kChannels == 2) {
      std::int16_t r;
      std::memcpy(&r, p + 2, 2);
      *right = r;
    } else {
      *right = l;
    }
  } else {
    *left = (static_cast<std::int32_t>(p[0]) - 128) * 256;
    *right = kChannels == 2 ? (static_cast<std::int32_t>(p[1]) - 128) * 256 : *left;
  }
}

inline std::int32_t Clip16(std::int32_t value) {
  return std::clamp<std::int32_t>(value, -32768, 32767);
}

}  // namespace

bool IsValidAudioFormat(const AudioFormat& format) {
  return format.rate >= 1000 && format.rate <= 192000 && (format.bits == 8 || format.bits == 16) &&
         (format.channels == 1 || format.channels == 2);
}

std::int32_t GainOfVolume(int hundredthsDb) {
  if (hundredthsDb <= kAudioVolumeSilent) return 0;
  if (hundredthsDb >= 0) return RingSource::kUnityGain;
  return static_cast<std::int32_t>(
      std::lround(RingSource::kUnityGain * std::pow(10.0, hundredthsDb / 2000.0)));
}

RingSource::RingSource(const AudioFormat& format, int ringBytes)
    : format_(format),
      bytes_(static_cast<size_t>(ringBytes), format.SilenceByte()),
      frameCount_(ringBytes / format.FrameBytes()) {}

bool RingSource::Write(int offset, const void* bytes, int count) {
  const int size = RingBytes();
  if (offset < 0 || offset >= size || count < 0 || count > size) return false;
  const int first = std::min(count, size - offset);
  std::uint8_t* ring = bytes_.data();
  if (bytes == nullptr) {
    std::memset(ring + offset, format_.SilenceByte(), static_cast<size_t>(first));
    std::memset(ring, format_.SilenceByte(), static_cast<size_t>(count - first));
  } else {
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    std::memcpy(ring + offset, from, static_cast<size_t>(first));
    std::memcpy(ring, from + first, static_cast<size_t>(count - first));
  }
  return true;
}

bool RingSource::IsSilent(int from, int to) const {
  const int size = RingBytes();
  if (from < 0 || from >= size || to < 0 || to >= size) return false;
  const std::uint8_t silence = format_.SilenceByte();
  auto silent = [&](int begin, int end) {
    return std::all_of(bytes_.begin() + begin, bytes_.begin() + end,
                       [silence](std::uint8_t b) { return b == silence; });
  };
  if (from < to) return silent(from, to);
  return silent(from, size) && silent(0, to);
}

void RingSource::Play(bool loop) {
  playing_ = true;
  looping_ = loop;
}

void RingSource::SetVolume(int hundredthsDb) { gain_ = GainOfVolume(hundredthsDb); }

void RingSource::MixInto(std::int32_t* sum, int frames, int deviceRate) {
  if (!playing_) return;
  switch (format_.bits * 10 + format_.channels) {
    case 161:
      MixFormat<16, 1>(sum, frames, deviceRate);
      break;
    case 162:
      MixFormat<16, 2>(sum, frames, deviceRate);
      break;
    case 81:
      MixFormat<8, 1>(sum, frames, deviceRate);
      break;
    default:
      MixFormat<8, 2>(sum, frames, deviceRate);
      break;
  }
}

// Linear interpolation between the frame under the cursor and the next one, with the phase in
// 1/2^32 of a source frame; at equal rates the phase stays 0 and the data passes through exactly.
template <int kBits, int kChannels>
void RingSource::MixFormat(std::int32_t* sum, int frames, int deviceRate) {
  constexpr int kFrameBytes = kBits / 8 * kChannels;
  const std::uint64_t step = (static_cast<std::uint64_t>(format_.rate) << 32) / deviceRate;
  const std::uint8_t* data = bytes_.data();
  const std::int32_t gain = gain_;
  int frame = frame_;
  std::uint32_t phase = phase_;
  for (int i = 0; i < frames; ++i) {
    std::int32_t left, right;
    ReadFrame<kBits, kChannels>(data + static_cast<size_t>(frame) * kFrameBytes, &left, &right);
    if (phase != 0) {
      int next = frame + 1;
      if (next == frameCount_) next = looping_ ? 0 : frame;
      std::int32_t nextLeft, nextRight;
      ReadFrame<kBits, kChannels>(data + static_cast<size_t>(next) * kFrameBytes, &nextLeft,
                                  &nextRight);
      const std::int64_t fraction = phase >> 16;
      left += static_cast<std::int32_t>(((nextLeft - left) * fraction) >> 16);
      right += static_cast<std::int32_t>(((nextRight - right) * fraction) >> 16);
    }
    sum[2 * i] += (left * gain) >> 16;
    sum[2 * i + 1] += (right * gain) >> 16;
    const std::uint64_t advanced = phase + step;
    phase = static_cast<std::uint32_t>(advanced);
    frame += static_cast<int>(advanced >> 32);
    if (frame >= frameCount_) {
      if (!looping_) {
        playing_ = false;
        frame = 0;
        phase = 0;
        break;
      }
      frame %= frameCount_;
    }
  }
  frame_ = frame;
  phase_ = phase;
  cursorBytes_.store(frame * kFrameBytes, std::memory_order_relaxed);
}

AudioMixer::AudioMixer() = default;

void AudioMixer::SetDeviceFormat(const AudioFormat& format) {
  std::lock_guard hold(lock_);
  device_ = format;
}

AudioFormat AudioMixer::DeviceFormat() {
  std::lock_guard hold(lock_);
  return device_;
}

void AudioMixer::Mix(void* out, int frames) {
  std::lock_guard hold(lock_);
  auto* bytes = static_cast<std::uint8_t*>(out);
  const bool mono = device_.channels == 1;
  const bool eightBit = device_.bits == 8;
  while (frames > 0) {
    const int chunk = std::min(frames, kChunkFrames);
    std::fill_n(sum_.begin(), chunk * 2, 0);
    for (auto& slot : slots_) {
      if (slot) slot->MixInto(sum_.data(), chunk, device_.rate);
    }
    if (!mono && !eightBit) {
      // The usual device: one clipped copy of the sums. The loop runs over the whole chunk
      // buffer (a fixed count the compiler vectorises); only the chunk's part is copied out.
      std::array<std::int16_t, kChunkFrames * 2> samples;
      for (int i = 0; i < kChunkFrames * 2; ++i) {
        samples[i] = static_cast<std::int16_t>(Clip16(sum_[i]));
      }
      std::memcpy(bytes, samples.data(), static_cast<std::size_t>(chunk) * 4);
      bytes += chunk * 4;
      frames -= chunk;
      continue;
    }
    const int values = mono ? chunk : chunk * 2;
    for (int i = 0; i < values; ++i) {
      const std::int32_t value = Clip16(mono ? (sum_[2 * i] + sum_[2 * i + 1]) >> 1 : sum_[i]);
      if (eightBit) {
        *bytes++ = static_cast<std::uint8_t>((value >> 8) + 128);
      } else {
        const auto sample = static_cast<std::int16_t>(value);
        std::memcpy(bytes, &sample, 2);
        bytes += 2;
      }
    }
    frames -= chunk;
  }
}

AudioBuffer AudioMixer::Create(const AudioFormat& format, int ringBytes) {
  // A ring of at most 64 MB: the engine's largest is a few seconds of 48 kHz stereo.
  constexpr int kMaxRingBytes = 64 << 20;
  if (!IsValidAudioFormat(format) || ringBytes <= 0 || ringBytes > kMaxRingBytes ||
      ringBytes % format.FrameBytes() != 0) {
    return 0;
  }
  // Made before the lock is taken, so that the mix never waits for an allocation.
  std::unique_ptr<RingSource> ring;
  try {
    ring = std::make_unique<RingSource>(format, ringBytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::lock_guard hold(lock_);
  for (int i = 0; i < kMaxAudioBuffers; ++i) {
    if (!slots_[i]) {
      slots_[i] = std::move(ring);
      return i + 1;
    }
  }
  return 0;
}

RingSource* AudioMixer::FindRing(AudioBuffer buffer) {
  if (buffer < 1 || buffer > kMaxAudioBuffers) return nullptr;
  return dynamic_cast<RingSource*>(slots_[buffer - 1].get());
}

void AudioMixer::Free(AudioBuffer buffer) {
  std::unique_ptr<MixSource> freed;
  {
    std::lock_guard hold(lock_);
    if (FindRing(buffer) == nullptr) return;
    freed = std::move(slots_[buffer - 1]);
  }
}

void AudioMixer::FreeAll() {
  std::array<std::unique_ptr<MixSource>, kMaxAudioBuffers> freed;
  std::lock_guard hold(lock_);
  freed.swap(slots_);
}

int AudioMixer::Attach(std::unique_ptr<MixSource> source) {
  std::lock_guard hold(lock_);
  for (int i = 0; i < kMaxAudioBuffers; ++i) {
    if (!slots_[i]) {
      slots_[i] = std::move(source);
      return i + 1;
    }
  }
  return 0;
}

void AudioMixer::Detach(int slot, const MixSource* source) {
  std::unique_ptr<MixSource> freed;
  if (slot < 1 || slot > kMaxAudioBuffers) return;
  std::lock_guard hold(lock_);
  if (slots_[slot - 1].get() != source) return;
  freed = std::move(slots_[slot - 1]);
}

AudioMixer& Mixer() {
  static AudioMixer mixer;
  return mixer;
}

}  // namespace sf::platform
