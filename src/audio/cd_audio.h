// Music from an audio CD: a range of tracks in track-relative time (track, minutes, seconds,
// frames of 1/75 s), restarted from its loop start when it ends or when the drive's position
// stands still, with seven volume layers and their fades applied to the CD's volume control.
// The user-interface thread plays, stops and polls; the fader thread steps the fades and asks
// the user-interface thread, through CdCloseRequest, to close the drive after a fade-out.
// Lock order: FadeLock before CdLock.
#pragma once

#include <atomic>
#include <cstdint>
#include <semaphore>

#include "base/anim_value.h"
#include "platform/cd_audio.h"

namespace sf {

// The sound fader thread writes kCdCloseRequested when a CD fade has ended and the device is to
// be closed; the frame driver closes it on the user-interface thread under CdLock.
constexpr int kCdCloseRequested = 123456;
extern std::atomic<int> CdCloseRequest;
extern std::binary_semaphore CdLock;

constexpr int kCdLayerCount = 7;
constexpr int kCdMaxControls = 32;

// A volume control: its channel count and the values found when the drive opened.
struct CdVolumeControl {
  int32_t channels = 2;
  int32_t savedLeft = 0;
  int32_t savedRight = 0;
};

struct CdAudioState {
  platform::CdDrive device = 0;  // 0 when closed
  int32_t drive = -1;            // index of the open or last found drive
  int32_t driveFixed = 0;        // only that drive is opened from then on
  int32_t noSearch = 0;          // the drives may not be searched
  int32_t playing = 0;
  int32_t looping = 0;
  int32_t from[4] = {};
  int32_t loopFrom[4] = {};
  int32_t to[4] = {};
  int32_t lastPos[4] = {-1, -1, -1, -1};
  int32_t lastPoll = 0;
  int32_t lastPosCheck = 0;
  int32_t stallCheck = 1;
  int32_t controlCount = 0;
  CdVolumeControl mixerControls[kCdMaxControls];
  int32_t layer[kCdLayerCount] = {255, 255, 255, 255, 255, 255, 255};
  int32_t fadeState[kCdLayerCount] = {};
  AnimValue fade[kCdLayerCount] = {};
  platform::CdToc toc;  // the open disc's table
};
extern CdAudioState CdAudio;

// Window creation: everything closed, layers 255.
void InitCdAudio();
// The start-up decision's two switches.
void SetCdNoSearch(int on);
void SetCdDriveFixed(int on);
// Opens a drive with audio tracks when none is open, then finds its volume control.
void FindCdAudioDevice();
// Opens drive index when it holds a disc with an audio track.
bool OpenCdAudioDrive(int index);
void FindCdVolumeControls();
// Plays from → to (to track 0: 15 frames before the from track's end), restarting from loopFrom
// (track 0: from) when looping; fadeFromVolume >= 0 sets the fade layer and fades it up to 255.
void PlayCdAudio(const int (&from)[4], const int (&loopFrom)[4], const int (&to)[4], int looping,
                 int fadeInMs, int fadeFromVolume);
// Fades out over fadeMs and closes at the end (0 at once).
void StopCdAudio(int fadeMs);
// Stops and closes the drive. Callers beside the fader hold CdLock.
void CloseCdAudio();
// Stops the play; a stop the drive refused shows its error.
void HaltCdAudio();
// Per frame: restarts or closes a range that ended or stalled.
void PollCdAudio();
// The number of audio tracks (0 when none); *drive, when given, is the drive index when tracks
// were found, else -1. A drive opened only for this is closed again.
int GetCdAudioTrackCount(int* drive);
// 1 and the track-relative position while playing, else 0 with all four 0.
int GetCdPosition(int* track, int* minutes, int* seconds, int* frames);
// apply 1 scales the saved control values by the layers; 0 puts the saved values back.
void ApplyCdVolume(int apply);
// The caller holds CdLock or FadeLock.
void StartCdFade(int fromVolume, int durationMs, int layer, int toVolume);
// One fader step (the fader thread, under FadeLock).
void StepCdFades();
// Sets a volume layer; applied with ApplyCdVolume.
void SetCdLayer(int layer, int value);
bool CdAudioIsOpen();
int CdAudioDriveIndex();
int IsCdAudioPlaying();
int IsCdFading();
// The loop flag of the playing range: 1 repeats it.
int CdAudioLooping();
void SetCdAudioLoop(int on);

}  // namespace sf
