/*
 * Mixes the slots' sound into one stream in the device's format. Mix works in chunks: it zeroes a
 * 32-bit stereo sum, lets each occupied slot add its part at the device's rate, then clips and
 * packs the sum, folding to mono or narrowing to 8 bits where the device needs it. Samples of each
 * ring format are first brought to the signed 16-bit scale, so unlike rings can be added. One
 * mutex guards the slots, the device format, the sum and the rings' plain fields, so a ring in a
 * slot may be touched only while it is held.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sf::platform {

namespace {

// Widens either sample size to the 16-bit range: an 8-bit 0x80 gives 0, 0x00 gives -32768 and 0xFF
// gives 32512. A mono sample goes to both sides, so the mixing code handles stereo alone.
template <int kBits, int kChannels>
inline void ReadFrame(const std::uint8_t* p, std::int32_t* left, std::int32_t* right) {
  if constexpr (kBits == 16) {
    std::int16_t l;
    // Copied rather than read through a cast pointer, since the ring is a plain byte array.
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

// The two loops every mixed sample of a media player passes through, in an SSE2 form (the x86-64
// baseline) and an AVX2 form taken where the processor has it; both give the same samples.

// Adds 16-bit samples scaled by gain (unity leaves the scaling out: it would give the sample
// itself), in blocks of a fixed count the compiler vectorises, then the rest one by one.
[[gnu::always_inline]] inline void AddSamplesLoop(std::int32_t* sum, const std::int16_t* from,
                                                  size_t count, std::int32_t gain) {
  // The gain must not exceed unity: -32768 * 65536 is exactly the lowest 32-bit value, and a
  // larger factor could overflow the product.
  constexpr size_t kBlock = 64;
  size_t i = 0;
  if (gain == RingSource::kUnityGain) {
    for (; i + kBlock <= count; i += kBlock) {
      for (size_t k = 0; k < kBlock; ++k) sum[i + k] += from[i + k];
    }
  } else {
    for (; i + kBlock <= count; i += kBlock) {
      for (size_t k = 0; k < kBlock; ++k) sum[i + k] += (from[i + k] * gain) >> 16;
    }
  }
  // The tail also scales at unity, which changes nothing: (sample * 65536) >> 16 is the sample.
  for (; i < count; ++i) sum[i] += (from[i] * gain) >> 16;
}

// Clips sums to 16-bit samples written to out (unaligned bytes); the saturating pack is the clip
// itself. Returns how many were done: the rest, fewer than a vector, is left to the caller.
int ClipSumsSse2(const std::int32_t* sums, std::uint8_t* out, int count) {
  int i = 0;
#if defined(__x86_64__)
  for (; i + 8 <= count; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 2), _mm_packs_epi32(low, high));
  }
#endif
  return i;
}

#if defined(__x86_64__)
// The loop is inlined here and so compiled with AVX2 instructions; calling this on a processor
// without them would fault, hence the HaveAvx2 test in AddSamples16.
[[gnu::target("avx2")]] void AddSamplesAvx2(std::int32_t* sum, const std::int16_t* from,
                                            size_t count, std::int32_t gain) {
  AddSamplesLoop(sum, from, count, gain);
}

[[gnu::target("avx2")]] int ClipSumsAvx2(const std::int32_t* sums, std::uint8_t* out, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + i + 8));
    // The pack works within each 128-bit half; the permute puts the four runs in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 2), packed);
  }
  return i;
}

// The processor is asked once; the static keeps the answer for later calls from whatever thread.
bool HaveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}
#endif

// Each stage takes over where the wider one stopped. With AVX2, 30 sums go as 16 in the first
// stage, 8 in the second and 6 one by one. Off x86-64 the last loop does them all.
void ClipSums16(const std::int32_t* sums, std::uint8_t* out, int count) {
#if defined(__x86_64__)
  int i = HaveAvx2() ? ClipSumsAvx2(sums, out, count) : 0;
  i += ClipSumsSse2(sums + i, out + i * 2, count - i);
#else
  int i = 0;
#endif
  for (; i < count; ++i) {
    const auto sample = static_cast<std::int16_t>(Clip16(sums[i]));
    std::memcpy(out + i * 2, &sample, 2);
  }
}

}  // namespace

void AddSamples16(std::int32_t* sum, const std::int16_t* from, size_t count, std::int32_t gain) {
#if defined(__x86_64__)
  if (HaveAvx2()) {
    AddSamplesAvx2(sum, from, count, gain);
    return;
  }
#endif
  AddSamplesLoop(sum, from, count, gain);
}

bool IsValidAudioFormat(const AudioFormat& format) {
  return format.rate >= 1000 && format.rate <= 192000 && (format.bits == 8 || format.bits == 16) &&
         (format.channels == 1 || format.channels == 2);
}

// The scale is 65536 * 10^(v / 2000): -600 (6 dB down) gives 32846 and -2000 gives 6554. Both ends
// are settled before the formula, so no result exceeds unity.
std::int32_t GainOfVolume(int hundredthsDb) {
  if (hundredthsDb <= kAudioVolumeSilent) return 0;
  if (hundredthsDb >= 0) return RingSource::kUnityGain;
  return static_cast<std::int32_t>(
      std::lround(RingSource::kUnityGain * std::pow(10.0, hundredthsDb / 2000.0)));
}

// Relies on the checks in AudioMixer::Create: a size of at least one whole frame. With a frame
// count of 0 the wrap in MixFormat would divide by zero.
RingSource::RingSource(const AudioFormat& format, int ringBytes)
    : format_(format),
      bytes_(static_cast<size_t>(ringBytes), format.SilenceByte()),
      frameCount_(ringBytes / format.FrameBytes()) {}

bool RingSource::Write(int offset, const void* bytes, int count) {
  const int size = RingBytes();
  if (offset < 0 || offset >= size || count < 0 || count > size) return false;
  // The part up to the ring's end goes first and the rest to its start: in a ring of 100 bytes, 30
  // bytes at offset 80 become 20 at 80 and 10 at 0. A count of 0 succeeds and writes nothing.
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
  // Equal ends fall through to the wrapped case, whose two spans then cover the whole ring.
  if (from < to) return silent(from, to);
  return silent(from, size) && silent(0, to);
}

// Cursor and phase are left alone, so playing after Stop goes on from where it stood.
void RingSource::Play(bool loop) {
  playing_ = true;
  looping_ = loop;
}

void RingSource::SetVolume(int hundredthsDb) { gain_ = GainOfVolume(hundredthsDb); }

void RingSource::MixInto(std::int32_t* sum, int frames, int deviceRate) {
  if (!playing_) return;
  // Bits and channels become one key, 16-bit mono being 161. The default is 8-bit stereo, the one
  // valid format left, as Create refuses others.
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
  // Source frames passed per device frame, in 32.32 fixed point. A 22,050 Hz ring on a 44,100 Hz
  // device steps by 2^31, half a frame, so every second output frame lies midway between two
  // source frames.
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
      // The last frame leads into the first when looping; a one-shot blends it with itself, so the
      // ring's start is not heard at its end.
      if (next == frameCount_) next = looping_ ? 0 : frame;
      std::int32_t nextLeft, nextRight;
      ReadFrame<kBits, kChannels>(data + static_cast<size_t>(next) * kFrameBytes, &nextLeft,
                                  &nextRight);
      // The top 16 bits of the phase are enough here. The product needs 64 bits: two samples can
      // differ by 65535, which times the fraction overflows 32.
      const std::int64_t fraction = phase >> 16;
      left += static_cast<std::int32_t>(((nextLeft - left) * fraction) >> 16);
      right += static_cast<std::int32_t>(((nextRight - right) * fraction) >> 16);
    }
    sum[2 * i] += (left * gain) >> 16;
    sum[2 * i + 1] += (right * gain) >> 16;
    // The low half of the total is the new phase, the high half the whole frames to move on.
    const std::uint64_t advanced = phase + step;
    phase = static_cast<std::uint32_t>(advanced);
    frame += static_cast<int>(advanced >> 32);
    if (frame >= frameCount_) {
      // The remaining frames of the sum keep what other sources added, so the finished ring is
      // simply silent there.
      if (!looping_) {
        playing_ = false;
        frame = 0;
        phase = 0;
        break;
      }
      // A remainder, since one step can pass a short ring several times: 192,000 Hz on a 1,000 Hz
      // device moves 192 frames at once.
      frame %= frameCount_;
    }
  }
  frame_ = frame;
  phase_ = phase;
  // Stored once per call, so Position moves in jumps of up to a chunk, not sample by sample.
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
    // The usual 16-bit stereo output has the sum's own layout and goes through the vector clip, at
    // 4 bytes a frame.
    if (!mono && !eightBit) {
      ClipSums16(sum_.data(), bytes, chunk * 2);
      bytes += chunk * 4;
      frames -= chunk;
      continue;
    }
    const int values = mono ? chunk : chunk * 2;
    for (int i = 0; i < values; ++i) {
      // Mono averages before clipping, so opposite peaks cancel: 40000 and -20000 give 10000. For
      // 8 bits the value is shifted down and recentred, -32768 becoming 0, 0 becoming 128 and
      // 32767 becoming 255.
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

AudioBuffer AudioMixer::Create(const AudioFormat& format, int ringBytes, bool reserved) {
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
  // The reserved range is the single index 64, handle 65. The common search ends before it, so the
  // sound channels cannot take it.
  const int first = reserved ? kCdAudioBuffer - 1 : 0;
  const int last = reserved ? kCdAudioBuffer : kMaxAudioBuffers;
  for (int i = first; i < last; ++i) {
    if (!slots_[i]) {
      slots_[i] = std::move(ring);
      return i + 1;
    }
  }
  return 0;
}

RingSource* AudioMixer::FindRing(AudioBuffer buffer) {
  if (buffer < 1 || buffer > kSlots) return nullptr;
  // The cast gives null for an empty slot as well as for an attached source of another kind. The
  // caller must hold the lock, also for as long as it uses the result.
  return dynamic_cast<RingSource*>(slots_[buffer - 1].get());
}

void AudioMixer::Free(AudioBuffer buffer) {
  // Declared outside the locked scope so that the ring's memory is released after the lock,
  // without holding up the mix.
  std::unique_ptr<MixSource> freed;
  {
    std::lock_guard hold(lock_);
    if (FindRing(buffer) == nullptr) return;
    freed = std::move(slots_[buffer - 1]);
  }
}

void AudioMixer::FreeAll() {
  // Declared before the guard and so destroyed after it: the sources are freed once the lock is
  // released. Old handles become unknown, and later creates give the same numbers out again.
  std::array<std::unique_ptr<MixSource>, kSlots> freed;
  std::lock_guard hold(lock_);
  freed.swap(slots_);
}

// Ownership passes to the mixer. When no slot is free the source is destroyed with the parameter,
// so the caller's raw pointer to it is then dead.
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
  if (slot < 1 || slot > kSlots) return;
  std::lock_guard hold(lock_);
  // The slot may have been emptied by FreeAll and given to another source since; comparing
  // pointers keeps a late Detach from removing that one.
  if (slots_[slot - 1].get() != source) return;
  freed = std::move(slots_[slot - 1]);
}

AudioMixer& Mixer() {
  static AudioMixer mixer;
  return mixer;
}

}  // namespace sf::platform
