// CD-audio playback as the user-interface thread sees it.
#pragma once

#include <atomic>
#include <semaphore>

namespace sf {

// The sound fader thread writes kCdCloseRequested when a CD fade has ended and the device is to
// be closed; the frame driver closes it on the user-interface thread under CdLock.
constexpr int kCdCloseRequested = 123456;
extern std::atomic<int> CdCloseRequest;
extern std::binary_semaphore CdLock;

// Not built yet: these keep their callers correct until CD audio lands.
// True while a CD-audio device is open.
bool CdAudioIsOpen();
// Stops and closes the CD-audio device.
void CloseCdAudio();
// Per frame: restarts a looping track that has ended.
void PollCdAudio();
// One fader step of the CD fades; no CD plays yet, so nothing fades.
void StepCdFades();
// Plays from a position (track, minutes, seconds, frames) to another (track 0: the end of the
// from track), repeating from loop when looping; with fadeInMs > 0 layer 5 fades up from
// fromLevel. 1 when it plays; with no drive nothing does.
int PlayCdAudio(const int (&from)[4], const int (&loop)[4], const int (&to)[4], int looping,
                int fadeInMs, int fromLevel);
// Fades out over ms and closes at the end (0 at once).
void StopCdAudio(int ms);
// Under FadeLock: a layer fade to level over ms.
void StartCdFade(int layer, int level, int ms);
// Sets a volume layer; applied with ApplyCdVolume.
void SetCdLayer(int layer, int value);
void ApplyCdVolume();
// 1 and the position of the playing track, else 0.
int GetCdPosition(int* minutes, int* seconds, int* frames);
// The audio tracks of the CD drive (anyDrive 1 also looks at other drives); 0 without one.
int GetCdAudioTrackCount(int anyDrive);
// The drive's index (0 for A), -1 when none is known.
int CdAudioDriveIndex();
int IsCdAudioPlaying();
int IsCdFading();
// The loop flag of the playing track: 1 repeats it.
int CdAudioLooping();
void SetCdAudioLoop(int on);

}  // namespace sf
