// Sound output: one device in the player's format and up to 64 ring buffers that our mixer plays
// into it, each in its own format, with a play cursor, looping or one-shot play and a volume in
// hundredths of a decibel. The SDL back end plays through a real device; the headless one mixes
// on demand (tests) or by the virtual clock at every event pump (headless runs).
//
// Every failure is a return value: no device is a normal answer, after which every buffer call
// does nothing. An offset or length that does not fit a ring, and a free or unknown buffer, make
// a call do nothing and fail.
#pragma once

#include <cstdint>

namespace sf::platform {

struct AudioFormat {
  int rate = 22050;
  int bits = 16;     // 8 (unsigned, silence 0x80) or 16 (signed little-endian, silence 0)
  int channels = 2;  // 1 or 2

  int FrameBytes() const { return channels * bits / 8; }
  std::uint8_t SilenceByte() const { return bits == 8 ? 0x80 : 0x00; }
  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// Rates from 1,000 to 192,000 Hz, 8 or 16 bits, 1 or 2 channels.
bool IsValidAudioFormat(const AudioFormat& format);

inline constexpr int kMaxAudioBuffers = 64;
inline constexpr int kAudioVolumeSilent = -10000;  // hundredths of a decibel; 0 is unity

// Opens the device; false when there is none (no sound server, no card) or the format is bad.
bool AudioOpen(const AudioFormat& format);
// Changes the format of the open device; the buffers and what they hold are kept. False (and
// the device closed) when the device cannot be reopened in it.
bool AudioSetFormat(const AudioFormat& format);
// A paused device consumes nothing: the cursors stand still, and the sound system's device is
// let go until the resume takes it again (the buffers and what they hold are kept). A device
// that cannot be taken again is closed, as AudioClose closes it.
void AudioPause(bool paused);
bool AudioIsPaused();
// Closes the device and frees every buffer.
void AudioClose();
bool AudioIsOpen();
AudioFormat AudioDeviceFormat();

// A ring buffer's handle: 1..kMaxAudioBuffers, or kCdAudioBuffer; 0 is none.
using AudioBuffer = int;
// The CD's ring, beyond the 64 of the sound channels so that it never takes one of theirs.
inline constexpr AudioBuffer kCdAudioBuffer = kMaxAudioBuffers + 1;

// A ring of ringBytes (a whole number of frames of its format), filled with the format's
// silence value and stopped at cursor 0. 0 without a device, with a bad format or size, or when
// 64 buffers exist.
AudioBuffer AudioBufferCreate(const AudioFormat& format, int ringBytes);
// The same in the CD's own slot; 0 while it is taken.
AudioBuffer AudioBufferCreateForCd(const AudioFormat& format, int ringBytes);
// Copies count bytes to offset, wrapping to the ring's start; bytes null writes silence.
bool AudioBufferWrite(AudioBuffer buffer, int offset, const void* bytes, int count);
// Whether the ring from `from` forward to `to` (wrapping; the whole ring when they are equal)
// holds only the format's silence value.
bool AudioBufferIsSilent(AudioBuffer buffer, int from, int to);
// Plays from the cursor, looping or once; a one-shot buffer stops at its end with the cursor
// back at 0.
bool AudioBufferPlay(AudioBuffer buffer, bool loop);
// Changes looping while playing: turned off, the buffer stops at the end of the pass it plays.
bool AudioBufferSetLooping(AudioBuffer buffer, bool loop);
// Stops where the cursor stands.
void AudioBufferStop(AudioBuffer buffer);
bool AudioBufferIsPlaying(AudioBuffer buffer);
// The play cursor in bytes, always at a whole frame; -1 for an unknown buffer.
int AudioBufferPosition(AudioBuffer buffer);
// kAudioVolumeSilent..0; values outside are clamped.
bool AudioBufferSetVolume(AudioBuffer buffer, int hundredthsDb);
void AudioBufferFree(AudioBuffer buffer);

}  // namespace sf::platform
