/*
 * Plays files through the platform's media player on a fixed table of channels, each holding one
 * player and its state. PlayDshowChannel stops what the channel plays, loads the file or keeps it,
 * works out the positions and runs it. From then on DshowMonitorPass watches for the end and loops
 * or stops, while StepDshowFades moves the volume layers. The helpers in the unnamed namespace
 * take no lock and rely on their caller holding DshowLock. A stop takes a playing channel back to
 * loaded, or to empty if it has an owner.
 */
#include "audio/dshow_channels.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "audio/sound_system.h"
#include "base/sjis_string.h"
#include "base/untouched_pages.h"
#include "config/gameexe_config.h"

namespace sf {

DshowChannel DshowChannels[kDsChannelCount];
RankedMutex DshowLock{kBackEndLockRank};
std::atomic<int> DshowActiveFlag{0};

namespace {

bool ValidChannel(int channel) { return channel >= 0 && channel < kDsChannelCount; }

// Only the fade layer goes back to full. The other layers keep their levels, so one set before a
// play still counts after the file is changed.
void ReleaseChannel(DshowChannel& ch) {
  platform::MediaClose(ch.player);
  ch.player = 0;
  ch.state = kDshowEmpty;
  ch.playCount = 0;
  ch.owner = 0;
  ch.fileName[0] = '\0';
  ch.layer[kLayerFade] = 255;
}

void StopNow(DshowChannel& ch) {
  if (ch.state == kDshowPlaying) {
    platform::MediaStop(ch.player);
    ch.state = kDshowLoaded;
  }
  // Only the stored layer changes here. The player keeps its last volume until PlayDshowChannel
  // applies the layers again before the next run.
  ch.layer[kLayerFade] = 255;
  // A video channel goes with its picture; a sound channel stays loaded for the next play.
  if (ch.owner != 0) ReleaseChannel(ch);
}

void ApplyVolume(DshowChannel& ch) {
  if (ch.player == 0) return;
  ch.attenuation = DsVolumeOfLayers(ch.layer);
  platform::MediaSetVolume(ch.player, ch.attenuation);
}

// A negative fromVolume starts the fade at the layer's present level.
void StartFade(DshowChannel& ch, int layer, int fromVolume, int toVolume, int durationMs) {
  StartDsLayerFade(ch.fadeState[layer], ch.layer[layer], ch.fade[layer], fromVolume, toVolume,
                   durationMs);
}

// The video fills the picture unless its rectangle lies inside it.
void PlaceVideo(DshowChannel& ch) {
  if (ch.player == 0 || ch.owner == 0 || !platform::MediaHasVideo(ch.player)) return;
  const int clientW = Gameexe.early.screenWidth;
  const int clientH = Gameexe.early.screenHeight;
  platform::Rect rect{0, 0, clientW, clientH};
  const int32_t* r = ch.videoRect;
  if (!(r[0] == -1 && r[1] == -1 && r[2] == -1 && r[3] == -1)) {
    // Corners from a scene or a save may lie anywhere: the sizes are taken in 64 bits.
    const int64_t width = int64_t{r[2]} - r[0] + 1;
    const int64_t height = int64_t{r[3]} - r[1] + 1;
    // Corners are inclusive: 100,50 to 419,289 gives 320 by 240, which is used as it stands in a
    // 640 by 480 picture.
    if (width < clientW && height < clientH) {
      // Corners in the wrong order give a size below zero, such as left 400 and right 100 with
      // -299, which becomes 0.
      rect = {r[0], r[1], static_cast<int>(std::max<int64_t>(width, 0)),
              static_cast<int>(std::max<int64_t>(height, 0))};
    }
  }
  platform::MediaSetVideoRect(ch.player, rect);
}

// The player is reused when the name matches the loaded file. Otherwise the old one is closed
// first, and a failed open leaves the channel empty.
bool Load(DshowChannel& ch, const char* fileName, int owner) {
  if (ch.player == 0 || StrCompare(ch.fileName, fileName) != 0) {
    ReleaseChannel(ch);
    ch.player = platform::MediaOpen(fileName);
    if (ch.player == 0) return false;
    ch.duration = platform::MediaDuration(ch.player);
    StrCopy(ch.fileName, fileName, static_cast<int>(sizeof ch.fileName));
  }
  ch.owner = owner;
  // Each load forgets the rectangle of the play before, so SetDshowVideoRect has to be called
  // after PlayDshowChannel.
  ch.videoRect[0] = ch.videoRect[1] = ch.videoRect[2] = ch.videoRect[3] = -1;
  ch.state = kDshowLoaded;
  return true;
}

void Run(DshowChannel& ch) {
  if (ch.state != kDshowLoaded) return;
  platform::MediaSeek(ch.player, ch.startPos);
  // A start within the last second of the file would end at once: the play starts over.
  if (platform::MediaPosition(ch.player) > ch.duration - 1.0) platform::MediaSeek(ch.player, 0);
  // A player that does not run leaves the channel loaded. PlayDshowChannel still returns its
  // number then, so a caller that must know asks IsDshowChannelPlaying.
  if (!platform::MediaRun(ch.player)) return;
  PlaceVideo(ch);
  ch.state = kDshowPlaying;
}

// Called at each end of a pass. With playCount 3 the first end leaves 2 and the second leaves 1,
// both seeking back, and the third stops: three passes. A count of 0 or less is not changed and
// loops on.
void LoopStep(DshowChannel& ch) {
  if (ch.playCount == 1) {
    StopNow(ch);
    return;
  }
  if (ch.playCount > 0) --ch.playCount;
  platform::MediaSeek(ch.player, ch.loopStartPos);
}

}  // namespace

void InitDirectShow() {
  {
    std::lock_guard hold(DshowLock);
    for (DshowChannel& ch : DshowChannels) {
      // The player is closed before the reset, which would otherwise lose its handle.
      platform::MediaClose(ch.player);
      // At the start every channel holds its first value still: its pages stay unwritten.
      AssignIfChanged(ch, DshowChannel{});
    }
  }
  DshowActiveFlag = 0;
}

void ReleaseDirectShow() {
  std::lock_guard hold(DshowLock);
  for (DshowChannel& ch : DshowChannels) {
    StopNow(ch);
    ReleaseChannel(ch);
  }
  DshowActiveFlag = 0;
}

int FindFreeDshowChannel(int code) {
  if (code >= 0) return -1;
  int first = 0, last = 0;
  DsChoiceRange(code, &first, &last);
  for (int c = first; c <= last; ++c) {
    if (DshowChannels[c].state != kDshowPlaying) return c;
  }
  return -1;
}

int PlayDshowChannel(int channel, const char* fileName, int playCount, int fadeInMs,
                     int fadeFromVolume, double startSec, double loopStartSec, double endSec,
                     int owner) {
  WakeSoundDevice();
  std::lock_guard hold(DshowLock);
  // The search runs under the lock, so no other play can take the channel before this one has
  // started on it.
  if (channel == -1) channel = FindFreeDshowChannel(-1);
  if (!ValidChannel(channel) || fileName == nullptr) return -1;
  DshowChannel& ch = DshowChannels[channel];
  StopNow(ch);
  if (!Load(ch, fileName, owner)) {
    ReleaseChannel(ch);
    return -1;
  }
  ch.playCount = playCount;
  const double d = ch.duration;
  // Positions out of range fall back: in a 10 second file an end of 12 becomes 10, and with a
  // start of 4 and no loop start the loop returns to 4.
  ch.stopPos = endSec > 0 && endSec <= d ? endSec : d;
  ch.startPos = startSec > 0 && startSec <= d ? startSec : 0;
  ch.loopStartPos = loopStartSec > 0 && loopStartSec <= d ? loopStartSec : ch.startPos;
  // StopNow leaves the fade state alone. A fade to a stop left over from the previous play would
  // go on and end the new one.
  ch.fadeState[kLayerFade] = kDsNoFade;
  if (fadeFromVolume >= 0) ch.layer[kLayerFade] = std::min(fadeFromVolume, 255);
  // The volume is set before the run, so that a play that fades in does not begin with a moment at
  // full level.
  ApplyVolume(ch);
  Run(ch);
  DshowActiveFlag = 1;
  // The fade layer is 255 after StopNow, so without a lower fadeFromVolume there is nothing to
  // fade and fadeInMs has no effect.
  if (ch.layer[kLayerFade] != 255) StartFade(ch, kLayerFade, -1, 255, fadeInMs);
  return channel;
}

void StopDshowChannelNow(int channel) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(DshowLock);
  StopNow(DshowChannels[channel]);
}

void StopDshowChannel(int channel, int fadeMs) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(DshowLock);
  DshowChannel& ch = DshowChannels[channel];
  if (fadeMs == 0) {
    StopNow(ch);
    return;
  }
  if (ch.state != kDshowPlaying || ch.fadeState[kLayerFade] == kDsFadingToStop) return;
  StartFade(ch, kLayerFade, -1, 0, fadeMs);
  // Set after StartFade, which is handed the same state entry. This mark is what makes a second
  // request return early above.
  ch.fadeState[kLayerFade] = kDsFadingToStop;
}

double GetDshowChannelPos(int channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard hold(DshowLock);
  const DshowChannel& ch = DshowChannels[channel];
  if (ch.state != kDshowPlaying) return 0;
  // The player can report a position below zero, which the monitor pass also treats as no
  // position.
  return std::max(0.0, platform::MediaPosition(ch.player));
}

// Takes effect at the next end: an endless channel given 1 finishes its present pass and stops.
void SetDshowChannelPlayCount(int channel, int count) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(DshowLock);
  DshowChannel& ch = DshowChannels[channel];
  if (ch.player != 0 && ch.state != kDshowEmpty) ch.playCount = count;
}

int IsDshowChannelPlaying(int channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard hold(DshowLock);
  return DshowChannels[channel].state == kDshowPlaying ? 1 : 0;
}

int IsDshowChannelFading(int channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard hold(DshowLock);
  const DshowChannel& ch = DshowChannels[channel];
  if (ch.state != kDshowPlaying) return 0;
  return std::any_of(std::begin(ch.fadeState), std::end(ch.fadeState),
                     [](int32_t s) { return s != kDsNoFade; })
             ? 1
             : 0;
}

int IsDshowVideoShown(int channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard hold(DshowLock);
  const DshowChannel& ch = DshowChannels[channel];
  return ch.state == kDshowPlaying && ch.owner != 0 && platform::MediaHasVideo(ch.player) ? 1 : 0;
}

void ResetDshowVideoRect(int channel) { SetDshowVideoRect(channel, -1, -1, -1, -1); }

void SetDshowVideoRect(int channel, int left, int top, int right, int bottom) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(DshowLock);
  DshowChannel& ch = DshowChannels[channel];
  if (ch.state != kDshowPlaying || ch.owner == 0) return;
  ch.videoRect[0] = left;
  ch.videoRect[1] = top;
  ch.videoRect[2] = right;
  ch.videoRect[3] = bottom;
  PlaceVideo(ch);
}

// Works on an empty channel too: the level is stored and PlayDshowChannel applies it with the next
// file.
void SetDshowChannelLayer(int channel, int layer, int value) {
  if (!ValidChannel(channel) || layer < 0 || layer >= kDsLayerCount) return;
  std::lock_guard hold(DshowLock);
  DshowChannel& ch = DshowChannels[channel];
  ch.layer[layer] = std::clamp(value, 0, 255);
  ApplyVolume(ch);
}

void StartDshowChannelFade(int channel, int layer, int fromVolume, int toVolume, int durationMs) {
  if (!ValidChannel(channel) || layer < 0 || layer >= kDsLayerCount) return;
  std::lock_guard hold(DshowLock);
  StartFade(DshowChannels[channel], layer, fromVolume, toVolume, durationMs);
}

void StepDshowFades() {
  std::lock_guard hold(DshowLock);
  for (DshowChannel& ch : DshowChannels) {
    bool stop = false;
    const bool fading = StepDsLayerFades(ch.fadeState, ch.layer, ch.fade, &stop);
    if (fading) ApplyVolume(ch);
    if (stop) StopNow(ch);
  }
}

bool DshowMonitorPass() {
  bool active = false;
  {
    std::lock_guard hold(DshowLock);
    for (DshowChannel& ch : DshowChannels) {
      if (ch.player == 0 || ch.state != kDshowPlaying) continue;
      // Counted before the events are handled, so a channel that stops in this pass still reports
      // active, and the next pass clears the flag.
      active = true;
      const platform::MediaEvent event = platform::MediaPollEvent(ch.player);
      if (event == platform::MediaEvent::kComplete) {
        LoopStep(ch);
        continue;
      }
      if (event == platform::MediaEvent::kAbort) {
        StopNow(ch);
        continue;
      }
      // With no end given stopPos is the file's duration, so the position can end a pass even
      // before the completion event arrives.
      if (ch.stopPos > 0) {
        const double pos = platform::MediaPosition(ch.player);
        if (pos < 0) continue;
        ch.currentPos = pos;
        if (pos >= ch.stopPos) LoopStep(ch);
      }
    }
  }
  DshowActiveFlag = active ? 1 : 0;
  return active;
}

}  // namespace sf
