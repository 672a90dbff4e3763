// The 64 sound output channels. Each plays one PcmStream through a ring buffer of the sound
// device: filled when the channel starts, refilled by the stream pass as the play cursor moves,
// silenced after the source ends and freed once the silence has played. Seven volume layers per
// channel multiply into the buffer's attenuation, each with a fade on the fader clock.
//
// Output buffers (the same numbers serve every back end): 0, 1 music, used alternately for
// cross-fades; 2, 3 voices; 4-19 system sound effects; 20-31 unassigned; 32-47 the scenario's PCM
// channels 0-15; 48-55 automatic PCM channels; 56-62 free for automatic choice; 63 the movie.
// Where a channel is opened, a choice code may stand for the first free channel of a range:
// -1 32-63, -2 32-39, -3 40-47, -4 48-55, -5 56-63.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/pcm_stream.h"
#include "base/anim_value.h"
#include "platform/audio_device.h"

namespace sf {

constexpr int kDsChannelCount = 64;
constexpr int kDsBgmChannel = 0;       // and 1
constexpr int kDsKoeChannel = 2;       // and 3
constexpr int kDsSystemSeChannel = 4;  // 16 of them
constexpr int kDsPcmChannel = 32;      // the scenario's channel 0; 16 of them
constexpr int kDsAutoPcmChannel = 48;  // 8 of them
constexpr int kDsMovieChannel = 63;

// The volume layers, each 0..255 (255 no attenuation).
constexpr int kDsLayerCount = 7;
enum DsLayer : int {
  kLayerBgmKoeFade = 2,  // the music lowered while a voice plays
  kLayerRequest = 3,     // the volume of the request
  kLayerCharacter = 4,   // the speaking character's voice volume (voice buffers only)
  kLayerFade = 5,        // fade-in at start, fade-out to stop; a fade ending at 0 frees
  kLayerKind = 6,        // the player's volume for the kind of sound
};

// Fade states of a layer.
enum DsFadeState : int32_t { kDsNoFade = 0, kDsFading = 1, kDsFadingToStop = 2 };

struct DsChannel {
  int32_t streaming = 0;  // 1 while it plays and the stream pass serves it
  PcmStream* source = nullptr;
  platform::AudioBuffer buffer = 0;
  int32_t ringBytes = 0;
  int32_t writeOffset = 0;
  int32_t ended = 0;  // the source has delivered its last sample
  int32_t endOffset = 0;
  int32_t lastPlayCursor = 0;
  int32_t playedSamples = 0;  // sample units played in the current pass
  int32_t inLoop = 0;
  int32_t playPosition = 0;  // the source position being heard, in sample units
  int32_t fadeState[kDsLayerCount] = {};
  int32_t layer[kDsLayerCount] = {255, 255, 255, 255, 255, 255, 255};
  AnimValue fade[kDsLayerCount] = {};
  int32_t attenuation = 0;  // hundredths of a decibel
  // Ours: the refill's block, sized when the channel starts so the pass allocates nothing, and
  // whether the source is a view of data owned elsewhere (a PCM buffer, a preloaded effect).
  std::vector<uint8_t> scratch;
  bool sourceIsView = false;
  int32_t passes = 0;         // the passes a resident sound plays (0 endless)
  int32_t passesBegun = 0;    // the passes the play cursor has begun
  bool lastPassOnce = false;  // switched to one-shot play for its last pass
};

// Written under DsLock.
extern DsChannel DsChannels[kDsChannelCount];
extern PcmStream DsChannelStreams[kDsChannelCount];

// The player's sound output format (SoundQualityCode): 1..2048 or 1000000..1000003; any code of
// the table below counts, any other plays 22,050 Hz 16-bit stereo (128 is the usual one).
extern int SoundOutputFormat;
platform::AudioFormat SoundQualityFormat(int code);
// Keeps the device running while no sound plays (the player's keep-sound-device setting).
extern std::atomic<int> DsKeepPrimary;

// At window creation: resets the channels and opens the device in the current format; with a
// device, the stream pass runs (on the sound thread, or once per frame headless).
void InitDirectSound();
// At shutdown, after the sound thread ended: frees the channels and closes the device.
void ReleaseDirectSound();
// A non-zero code becomes the player's format; the device is set to the current one.
void SetSoundOutputFormat(int code);
// The output formats by their number 0 to 7, as the settings and "#SOUND_DEFAULT=" count them:
// the format of a number (-1 outside 0..7), and the number of a format (5 for one without).
int SoundFormatOfCode(int code);
int SoundFormatCode(int format);
// Whether a device was opened.
bool DsDeviceExists();
// Resumes a device paused while nothing played (the media channels start through it).
void WakeSoundDevice();

// The channel opened on a file region (the channel's own stream, read on demand); -1 no free
// channel, -2 the file failed to open, -3 no device, -4 a number outside -5..63.
int OpenDsChannelFile(int channel, const char* fileName, uint32_t fileOffset, int readSize,
                      int kind, int length);
// The channel reading an open in-memory stream owned elsewhere (it keeps its own play state over
// the shared data); -1 when none is free, there is no device, or the stream is not in memory.
int AttachDsChannelSource(int channel, const PcmStream& stream);
// Starts the channel from its source. Positions count bytes of PCM data, rounded down to whole
// frames; endByte <= 0 is the end; a negative loop start loops from the start; playCount > 0
// passes, <= 0 endless; fadeFromVolume >= 0 fades layer 5 up from it over fadeInMs.
void PlayDsChannel(int channel, int startByte, int loopStartByte, int endByte, int playCount,
                   int fadeInMs, int fadeFromVolume);
// fadeMs 0 frees at once; otherwise fades layer 5 to 0 and frees at the end (a second request
// while that fade runs is ignored).
void StopDsChannel(int channel, int fadeMs);
// The same for the automatic PCM channels 48-55 (fade over |fadeMs|).
void StopAutoPcmChannels(int fadeMs);
// FreeDsChannel: the caller holds DsLock.
void FreeDsChannel(int channel);
void FreeDsChannelLocked(int channel);
// Frees every channel whose source reads the data of owner (before owner frees it).
void DetachDsChannelsReading(const PcmStream& owner);
// Reopens a playing channel's own source from another file of the same sample count, going on
// at the same position; 1, or 0 with the source freed when the counts differ.
int ReopenDsChannelSource(int channel, const char* fileName, int kind);
int IsDsChannelActive(int channel);
// Sets the passes still to come after the current one: -1 endless, 0 the sound ends at the end of
// its data.
void SetDsChannelLoopsLeft(int channel, int count);
// Whether a fade runs on a channel that plays.
int IsDsChannelFading(int channel);
int GetDsChannelPosBytes(int channel);
int GetDsChannelPosMs(int channel);
// 1 and the source's rate, or 0 and 22,050 without a source.
int GetDsChannelRate(int channel, int* rate);
struct DsChannelFormat {
  int channels = 0;
  int bits = 0;
  int rate = 0;
};
// False without a source.
bool GetDsChannelFormat(int channel, DsChannelFormat* format);
// Sets a layer (clamped to 0..255), applying the volume at once when asked and playing.
void SetDsChannelLayer(int channel, int layer, int value, int apply);
// The caller holds DsLock.
void ApplyDsChannelVolume(int channel);
// The caller holds DsLock (or FadeLock and DsLock). fromVolume >= 0 sets the layer first.
void StartDsChannelFade(int channel, int layer, int fromVolume, int toVolume, int durationMs);
// For callers outside the back end: takes FadeLock, then DsLock, then starts the fade.
void StartDsChannelFadeLocked(int channel, int layer, int fromVolume, int toVolume, int durationMs);
// One fade step of every channel (the fader thread, under FadeLock).
void StepDsFades();
// A layer's fade, shared with the media channels: fromVolume >= 0 sets the layer first, then it
// fades linearly to toVolume (clamped to 0..255) over |durationMs| on the fader clock.
void StartDsLayerFade(int32_t& fadeState, int32_t& layer, AnimValue& fade, int fromVolume,
                      int toVolume, int durationMs);
// One fader step of a channel's seven layers; true when a fade ran. *stopAfter is set when the
// fade of layer 5 ended at 0 in this step.
bool StepDsLayerFades(int32_t (&fadeState)[kDsLayerCount], int32_t (&layer)[kDsLayerCount],
                      AnimValue (&fades)[kDsLayerCount], bool* stopAfter);

// The attenuation of the seven layers, in hundredths of a decibel.
int DsVolumeOfLayers(const int32_t (&layers)[kDsLayerCount]);

// The channels a choice code (-1..-5) stands for; -1 and unknown codes give 32-63.
void DsChoiceRange(int code, int* first, int* last);

// One stream pass (the sound thread); true when a channel was active.
bool DsStreamPass();

// Whether the sound threads run (the real back end) or the frame runs one pass and one fader
// step (headless). Tests may force either.
enum class SoundThreadMode { kFollowBackend, kThreads, kPerFrame };
void SetSoundThreadMode(SoundThreadMode mode);
bool SoundThreadsRun();

}  // namespace sf
