/*
 * Plays a range of CD audio tracks and keeps it going by polling, with one shared record, CdAudio,
 * holding the open drive, its track table, the range, the volume layers and the fades. Playing
 * halts the old range, finds a drive if none is open, stores the request, applies the volume and
 * starts the drive. Polling then notices an end or a standstill and either restarts from the loop
 * start or closes the drive. Fades change only the layers, which are multiplied into the volume
 * values saved at opening, so halting can put those values back. Track-relative times are turned
 * into absolute frames just before the drive is started.
 */
#include "audio/cd_audio.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include "audio/ds_channels.h"
#include "audio/sound_fader.h"
#include "audio/sound_system.h"
#include "base/clocks.h"
#include "platform/clock.h"
#include "platform/ui.h"

namespace sf {

std::atomic<int> CdCloseRequest{0};
// Starts free. A semaphore is not recursive, so a function that holds it must not call another one
// that takes it.
std::binary_semaphore CdLock{1};
CdAudioState CdAudio;

namespace {

constexpr int kCdPollMs = 200;
// Two position readings at least this far apart are compared; a running disc moves about 52 frames
// in that time, so equal readings mean it stands still.
constexpr int kCdStallCheckMs = 700;
constexpr int kCdHaltPauseMs = 150;
// Longer fades are cut to this: a request for 20000 ms runs 15000 ms.
constexpr int kCdFadeCapMs = 15000;
constexpr int kCdEndMargin = 15;  // frames left unplayed at a track's end
constexpr char kCdStopErrorCaption[] =
    "\x82\x62\x82\x63\x82\x63\x82\x60\x92\xe2\x8e\x7e\x83\x47\x83\x89\x81\x5b";

// Taken at the top of the playing, stopping, polling, track counting and fade stepping functions.
// HaltCdAudio, CloseCdAudio, FindCdAudioDevice and StartCdFade do not take it, because those
// functions call them with the lock already held.
struct CdLockHold {
  CdLockHold() { CdLock.acquire(); }
  ~CdLockHold() { CdLock.release(); }
  CdLockHold(const CdLockHold&) = delete;
  CdLockHold& operator=(const CdLockHold&) = delete;
};

bool VolumeControlled() { return CdAudio.controlCount > 0 && CdAudioFadeSwitch != 0; }

// A track-relative position as an absolute frame of the open disc; -1 when the disc has no such
// track or the position lies past the lead-out.
int AbsoluteFrame(const int32_t (&tmsf)[4]) {
  const platform::CdToc& toc = CdAudio.toc;
  const int track = tmsf[0];
  if (track < toc.first || track > toc.last || tmsf[1] < 0 || tmsf[2] < 0 || tmsf[3] < 0 ||
      tmsf[1] > 99 || tmsf[2] > 59 || tmsf[3] >= platform::kCdFramesPerSecond)
    return -1;
  // The time is not checked against the track's own length, so a position past its end lands in
  // the following track.
  const int frame =
      toc.start[track] + (tmsf[1] * 60 + tmsf[2]) * platform::kCdFramesPerSecond + tmsf[3];
  return frame < toc.LeadOut() ? frame : -1;
}

// The reverse: the track holding an absolute frame and the time into it.
void TrackRelative(int frame, int32_t (&tmsf)[4]) {
  // For example, 5000 frames into a track gives 1 minute, 6 seconds and 50 frames (4500 + 450 +
  // 50).
  const platform::CdToc& toc = CdAudio.toc;
  int track = toc.first;
  while (track < toc.last && frame >= toc.start[track + 1]) ++track;
  const int into = frame - toc.start[track];
  tmsf[0] = track;
  tmsf[1] = into / (60 * platform::kCdFramesPerSecond);
  tmsf[2] = into / platform::kCdFramesPerSecond % 60;
  tmsf[3] = into % platform::kCdFramesPerSecond;
}

// Starts from → to on the drive; a range the disc does not hold plays nothing.
void StartRange(const int32_t (&from)[4]) {
  const int start = AbsoluteFrame(from);
  // AbsoluteFrame refuses the lead-out itself, which is right for a start but not for an end, so
  // that one case is worked out again below.
  int end = AbsoluteFrame(CdAudio.to);
  // The end may be the last frame of the disc's last track.
  if (end < 0 && CdAudio.to[0] == CdAudio.toc.last) {
    const int32_t(&to)[4] = CdAudio.to;
    const int past =
        CdAudio.toc.start[to[0]] + (to[1] * 60 + to[2]) * platform::kCdFramesPerSecond + to[3];
    if (past == CdAudio.toc.LeadOut()) end = past;
  }
  // The refusal is not reported: playing is already 1 by then, so the next poll finds the drive
  // idle and tries the loop start or closes.
  if (start < 0 || end <= start) return;
  platform::CdPlay(CdAudio.device, start, end);
}

int CountAudioTracks(const platform::CdToc& toc) {
  int count = 0;
  // Data tracks are skipped, and a table whose last track is 0 counts as empty.
  for (int t = toc.first; t <= toc.last && toc.last > 0; ++t) count += toc.audio[t] ? 1 : 0;
  return count;
}

// The track's length less the end margin in minutes, seconds and frames, with the borrow the
// time format has always taken; a length under the margin stays whole.
void TrackEndBeforeMargin(int track, int32_t (&to)[4]) {
  const int length = CdAudio.toc.Length(track);
  int minutes = length / (60 * platform::kCdFramesPerSecond);
  int seconds = length / platform::kCdFramesPerSecond % 60;
  int frames = length % platform::kCdFramesPerSecond;
  if (length >= kCdEndMargin) {
    // A length of 1:00:05 becomes 0:59:65, which is 4505 - 15 = 4490 frames. Minutes cannot go
    // below 0, since a length of at least 15 frames with under 15 left over and 0 seconds holds a
    // whole minute.
    if (frames < kCdEndMargin) {
      frames += platform::kCdFramesPerSecond - kCdEndMargin;
      if (seconds == 0) {
        --minutes;
        seconds = 59;
      } else {
        --seconds;
      }
    } else {
      frames -= kCdEndMargin;
    }
  }
  to[0] = track;
  to[1] = minutes;
  to[2] = seconds;
  to[3] = frames;
}

}  // namespace

// Forgets an open drive without closing it and resets the two switches, so it has to run before a
// drive is opened and before the switches are set.
void InitCdAudio() {
  CdAudio = CdAudioState{};
  CdCloseRequest.store(0);
}

void SetCdNoSearch(int on) { CdAudio.noSearch = on != 0 ? 1 : 0; }
void SetCdDriveFixed(int on) { CdAudio.driveFixed = on != 0 ? 1 : 0; }

bool OpenCdAudioDrive(int index) {
  if (index < 0 || index >= platform::kCdDriveCount) return false;
  const platform::CdDrive drive = platform::CdOpen(index);
  if (drive == 0) return false;
  platform::CdToc toc;
  if (!platform::CdDiscReady(drive) || !platform::CdReadToc(drive, &toc) ||
      CountAudioTracks(toc) == 0) {
    platform::CdClose(drive);
    return false;
  }
  // Stored only after every check has passed, so a failed try leaves the state as it was. A drive
  // already open would be overwritten here, which is why FindCdAudioDevice returns early when
  // there is one.
  CdAudio.device = drive;
  CdAudio.toc = toc;
  return true;
}

void FindCdAudioDevice() {
  if (CdAudio.device != 0) return;
  if (CdAudio.driveFixed != 0) {
    // A fixed drive keeps its index when opening fails, so a later call tries the same one again.
    if (CdAudio.drive < 0 || !OpenCdAudioDrive(CdAudio.drive)) return;
  } else {
    // The last drive that worked is tried first, even when searching is off; if nothing opens, the
    // index stays -1 and that drive is forgotten.
    const int remembered = CdAudio.drive;
    CdAudio.drive = -1;
    int opened = -1;
    if (remembered >= 0 && platform::CdIsDrive(remembered) && OpenCdAudioDrive(remembered))
      opened = remembered;
    for (int d = 0; opened < 0 && CdAudio.noSearch == 0 && d < platform::kCdDriveCount; ++d) {
      if (platform::CdIsDrive(d) && OpenCdAudioDrive(d)) opened = d;
    }
    if (opened < 0) return;
    CdAudio.drive = opened;
  }
  CdAudio.controlCount = 0;
  FindCdVolumeControls();
}

void FindCdVolumeControls() {
  // The CD plays through our mixer, whose ring has one two-channel control.
  CdVolumeControl& control = CdAudio.mixerControls[0];
  control.channels = 2;
  // These values are the base for all scaling, so they must be read while the volume is not
  // lowered; HaltCdAudio restores it before a drive is closed.
  platform::CdGetVolume(&control.savedLeft, &control.savedRight);
  CdAudio.controlCount = 1;
}

void ApplyCdVolume(int apply) {
  if (!VolumeControlled()) return;
  for (int c = 0; c < CdAudio.controlCount; ++c) {
    const CdVolumeControl& control = CdAudio.mixerControls[c];
    int left = control.savedLeft;
    int right = control.savedRight;
    if (apply != 0) {
      // Each layer scales the result of the one before, rounding down: a saved 200 with two layers
      // at 128 and the rest at 255 gives 100, then 50.
      for (int32_t layer : CdAudio.layer) {
        left = left * layer / 255;
        right = right * layer / 255;
      }
    }
    platform::CdSetVolume(left, control.channels == 1 ? left : right);
  }
}

void HaltCdAudio() {
  if (CdAudio.device == 0 || CdAudio.playing == 0) return;
  const bool stopped = platform::CdStop(CdAudio.device);
  // Blocks the calling thread, and a caller that holds CdLock keeps the fader's CD step waiting as
  // well.
  platform::Sleep(kCdHaltPauseMs);
  if (!stopped) {
    platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, platform::CdLastError(),
                             kCdStopErrorCaption, platform::MessageBoxKind::kOk);
  }
  CdAudio.playing = 0;
  ApplyCdVolume(0);
  // Every layer goes back to 255, not just the fade layer, so levels set with SetCdLayer are lost
  // when a playing range is halted.
  for (int i = 0; i < kCdLayerCount; ++i) {
    CdAudio.fadeState[i] = kDsNoFade;
    CdAudio.layer[i] = 255;
  }
}

void CloseCdAudio() {
  // Has to come first, as halting needs the device handle and the volume controls that are cleared
  // below.
  HaltCdAudio();
  if (CdAudio.device != 0) platform::CdClose(CdAudio.device);
  CdAudio.device = 0;
  CdAudio.controlCount = 0;
}

void PlayCdAudio(const int (&from)[4], const int (&loopFrom)[4], const int (&to)[4], int looping,
                 int fadeInMs, int fadeFromVolume) {
  CdLockHold hold;
  // Ends the old range but leaves the drive open, so the search that follows returns at once when
  // a drive was in use.
  HaltCdAudio();
  FindCdAudioDevice();
  // The request is stored even when no drive is found. The copy relies on int being 32 bits wide,
  // like the stored fields.
  std::memcpy(CdAudio.from, from, sizeof CdAudio.from);
  std::memcpy(CdAudio.loopFrom, loopFrom[0] == 0 ? from : loopFrom, sizeof CdAudio.loopFrom);
  std::memcpy(CdAudio.to, to, sizeof CdAudio.to);
  CdAudio.looping = looping;
  if (CdAudio.device == 0) return;
  if (to[0] == 0) {
    if (from[0] < CdAudio.toc.first || from[0] > CdAudio.toc.last) return;
    TrackEndBeforeMargin(from[0], CdAudio.to);
  }
  CdAudio.playing = 1;
  // No real position equals -1, so the first check after a start cannot count as a standstill.
  std::fill(std::begin(CdAudio.lastPos), std::end(CdAudio.lastPos), -1);
  CdAudio.lastPoll = CdAudio.lastPosCheck = FaderClock.load();
  CdAudio.fadeState[kLayerFade] = kDsNoFade;
  if (fadeFromVolume >= 0) CdAudio.layer[kLayerFade] = std::min(fadeFromVolume, 255);
  // Set before the drive starts, so that a fade-in does not begin with a moment at full volume.
  ApplyCdVolume(1);
  StartRange(CdAudio.from);
  // A negative fadeFromVolume leaves the layer alone, but a layer already below 255 is still faded
  // up.
  if (CdAudio.layer[kLayerFade] != 255) StartCdFade(-1, fadeInMs, kLayerFade, 255);
}

void StopCdAudio(int fadeMs) {
  CdLockHold hold;
  // Drops a close the fader asked for earlier; the drive is either closed right here or closed by
  // a fade that makes its own request.
  CdCloseRequest.store(0);
  if (CdAudio.device == 0) return;
  if (fadeMs == 0 || CdAudio.controlCount == 0 || CdAudioFadeSwitch == 0) {
    CloseCdAudio();
    return;
  }
  // A second stop during the fade-out neither restarts nor shortens it.
  if (CdAudio.fadeState[kLayerFade] == kDsFadingToStop) return;
  StartCdFade(-1, fadeMs, kLayerFade, 0);
  // Set after StartCdFade, which hands this state to the fade helper; the mark tells a fade that
  // ends in closing from a plain one.
  CdAudio.fadeState[kLayerFade] = kDsFadingToStop;
}

void PollCdAudio() {
  CdLockHold hold;
  if (CdAudio.device == 0 || CdAudio.playing == 0) return;
  if (FaderClockSince(CdAudio.lastPoll) < kCdPollMs) return;
  bool stalled = false;
  if (CdAudio.stallCheck != 0 && FaderClockSince(CdAudio.lastPosCheck) >= kCdStallCheckMs) {
    const int frame = platform::CdPosition(CdAudio.device);
    if (frame < 0) {
      // An unreadable position does not count as a standstill, and two good readings are then
      // needed before one can be found.
      std::fill(std::begin(CdAudio.lastPos), std::end(CdAudio.lastPos), -1);
    } else {
      int32_t pos[4];
      TrackRelative(frame, pos);
      stalled = std::equal(std::begin(pos), std::end(pos), std::begin(CdAudio.lastPos));
      std::copy(std::begin(pos), std::end(pos), std::begin(CdAudio.lastPos));
    }
    CdAudio.lastPosCheck = FaderClock.load();
  }
  CdAudio.lastPoll = FaderClock.load();
  // A standstill is treated like an end, even while the drive still reports that it is playing.
  if (platform::CdIsPlaying(CdAudio.device) && !stalled) return;
  if (CdAudio.looping != 0) {
    StartRange(CdAudio.loopFrom);
  } else {
    // The drive index is kept, so the next search begins with this drive.
    CloseCdAudio();
  }
}

int GetCdAudioTrackCount(int* drive) {
  CdLockHold hold;
  const bool wasOpen = CdAudio.device != 0;
  FindCdAudioDevice();
  const int count = CdAudio.device != 0 ? CountAudioTracks(CdAudio.toc) : 0;
  if (drive != nullptr) *drive = count > 0 ? CdAudio.drive : -1;
  // A drive that was open beforehand stays open, so counting does not cut off music that is
  // playing.
  if (!wasOpen && CdAudio.device != 0) CloseCdAudio();
  return count;
}

int GetCdPosition(int* track, int* minutes, int* seconds, int* frames) {
  *track = *minutes = *seconds = *frames = 0;
  if (CdAudio.device == 0 || CdAudio.playing == 0) return 0;
  const int frame = platform::CdPosition(CdAudio.device);
  if (frame < 0) return 0;
  int32_t pos[4];
  TrackRelative(frame, pos);
  *track = pos[0];
  *minutes = pos[1];
  *seconds = pos[2];
  *frames = pos[3];
  return 1;
}

void StartCdFade(int fromVolume, int durationMs, int layer, int toVolume) {
  if (layer < 0 || layer >= kCdLayerCount) return;
  // The absolute value of the most negative duration does not fit; either way it is capped.
  const int ms = durationMs == INT_MIN
                     ? kCdFadeCapMs
                     : std::min(durationMs < 0 ? -durationMs : durationMs, kCdFadeCapMs);
  // Without fades the layer jumps to its target, and ApplyCdVolume sends nothing to the drive
  // while the switch is off.
  if (CdAudioFadeSwitch == 0) {
    if (fromVolume >= 0) CdAudio.layer[layer] = std::min(fromVolume, 255);
    CdAudio.layer[layer] = std::clamp(toVolume, 0, 255);
    return;
  }
  StartDsLayerFade(CdAudio.fadeState[layer], CdAudio.layer[layer], CdAudio.fade[layer], fromVolume,
                   toVolume, ms);
}

void StepCdFades() {
  CdLockHold hold;
  bool stopAfter = false;
  if (StepDsLayerFades(CdAudio.fadeState, CdAudio.layer, CdAudio.fade, &stopAfter))
    ApplyCdVolume(1);
  // Only asks for the close, because closing pauses the thread and may show a message box.
  if (stopAfter) CdCloseRequest.store(kCdCloseRequested);
}

void SetCdLayer(int layer, int value) {
  if (layer >= 0 && layer < kCdLayerCount) CdAudio.layer[layer] = std::clamp(value, 0, 255);
}

bool CdAudioIsOpen() { return CdAudio.device != 0; }
int CdAudioDriveIndex() { return CdAudio.drive; }
// The flag stays 1 after the range has ended until PollCdAudio notices it.
int IsCdAudioPlaying() { return CdAudio.playing; }

int IsCdFading() {
  for (int32_t state : CdAudio.fadeState)
    if (state != kDsNoFade) return 1;
  return 0;
}

int CdAudioLooping() { return CdAudio.looping; }
// PollCdAudio reads the flag when the range ends, so 0 lets the current pass finish and then
// closes the drive; the next PlayCdAudio overwrites it.
void SetCdAudioLoop(int on) { CdAudio.looping = on != 0 ? 1 : 0; }

}  // namespace sf
