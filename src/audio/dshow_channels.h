// The media player's output channels: mp3 streams and movies, numbered as the sound output
// channels (0, 1 music, 2, 3 voices, 32-63 the scenario's and automatic channels, 63 the movie)
// and with the same seven volume layers. A channel keeps its player between plays of the same
// file, plays from a start position, goes back to a loop start when the stream completes or
// passes a stop position, and stops after a number of passes. The monitor pass (on the sound
// thread, or once per frame headless) acts on each playing channel's end; the sound fader steps the
// fades.
//
// Each operation takes DshowLock itself; callers that hold FadeLock take it first.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/ds_channels.h"
#include "audio/sound_locks.h"
#include "base/anim_value.h"
#include "platform/media.h"

namespace sf {

enum DshowState : int32_t { kDshowEmpty = 0, kDshowLoaded = 1, kDshowPlaying = 3 };

struct DshowChannel {
  int32_t state = kDshowEmpty;
  platform::MediaPlayer player = 0;
  int32_t fadeState[kDsLayerCount] = {};
  int32_t layer[kDsLayerCount] = {255, 255, 255, 255, 255, 255, 255};
  AnimValue fade[kDsLayerCount] = {};
  int32_t attenuation = 0;  // hundredths of a decibel
  int32_t playCount = 0;    // 1: stop at the next end; n > 1: n - 1 more passes; <= 0 endless
  double startPos = 0;      // seconds
  double loopStartPos = 0;
  double stopPos = 0;
  double currentPos = 0;
  double duration = 0;
  int32_t owner = 0;  // 1 when the video is shown in the game picture; 0 sound only
  int32_t videoRect[4] = {-1, -1, -1, -1};  // left, top, right, bottom; all -1 the whole picture
  char fileName[520] = {};
};

// Written under DshowLock.
extern DshowChannel DshowChannels[kDsChannelCount];
extern RankedMutex DshowLock;
// 1 while some channel plays: set when one starts, rewritten by every monitor pass. The frame
// pacing reads it.
extern std::atomic<int> DshowActiveFlag;

// Starts fileName on the channel (-1 the first free of 32-63) with playCount passes (0 endless),
// layer 5 fading up from fadeFromVolume over fadeInMs, between the stream positions in seconds
// (<= 0 or past the end: none). owner 1 shows the video in the game picture. The channel used,
// or -1.
int PlayDshowChannel(int channel, const char* fileName, int playCount, int fadeInMs,
                     int fadeFromVolume, double startSec, double loopStartSec, double endSec,
                     int owner = 0);
// fadeMs 0 stops at once; otherwise fades layer 5 to 0 over |fadeMs| and stops at the end (a
// second request while that fade runs is ignored).
void StopDshowChannel(int channel, int fadeMs);
// Stops the channel at once: a video channel is released, a sound channel keeps its player.
void StopDshowChannelNow(int channel);
// The position in seconds of a playing channel, else 0.
double GetDshowChannelPos(int channel);
void SetDshowChannelPlayCount(int channel, int count);
// In use and not finished.
int IsDshowChannelPlaying(int channel);
// In use, not finished, and a fade runs.
int IsDshowChannelFading(int channel);
// 1 when the channel plays and shows its video.
int IsDshowVideoShown(int channel);
// The video takes the whole picture again.
void ResetDshowVideoRect(int channel);
// Sets the video rectangle (left, top, right, bottom in the picture) and places the video.
void SetDshowVideoRect(int channel, int left, int top, int right, int bottom);
// Sets a volume layer (clamped to 0..255) and applies the channel's volume.
void SetDshowChannelLayer(int channel, int layer, int value);
// fromVolume >= 0 sets the layer first (above 255: 255); fades it linearly to toVolume (clamped
// to 0..255) over |durationMs| on the fader clock. Callers holding FadeLock may call it.
void StartDshowChannelFade(int channel, int layer, int fromVolume, int toVolume, int durationMs);
// The first channel of the choice code's range (-1..-5) that is empty or loaded; -1 for none or
// a code >= 0.
int FindFreeDshowChannel(int code);
// One monitor pass: each playing channel's events, its stop position and its loop step. True
// when a channel was active.
bool DshowMonitorPass();
// One fader step of the channels' fades (the fader thread, under FadeLock); a fade of layer 5
// that ends at 0 stops its channel.
void StepDshowFades();

}  // namespace sf
