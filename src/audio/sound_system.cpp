#include "audio/sound_system.h"

namespace sf {

std::binary_semaphore VorbisLock{1};
int CdAudioDeviceType = 0;
int CdAudioFadeSwitch = 0;

void InitWaveOut() {}               // Stand-in: the wave-out back end
void ResetWaveIn() {}               // Stand-in: the wave-in back end
void InitMoviePlayer() {}           // Stand-in: movie playback
void InitCdAudio() {}               // Stand-in: CD audio
void InitDirectShow() {}            // Stand-in: movie playback
void CloseWaveOut() {}              // Stand-in: the wave-out back end
void CloseWaveIn() {}               // Stand-in: the wave-in back end
void CloseWmpMovie(int) {}          // Stand-in: movie playback
void StopMovie() {}                 // Stand-in: movie playback
void CloseMovie() {}                // Stand-in: movie playback
void ReleaseDirectShow() {}         // Stand-in: movie playback
void WriteMovieCrashMarker(int) {}  // Stand-in: movie playback
void ResetSeBuffers() {}            // Stand-in: system sounds
void PreloadSeBuffers() {}          // Stand-in: system sounds
void StopPcmChannels() {}           // Stand-in: PCM channels
void FreeSeBuffers() {}             // Stand-in: system sounds
KoeEndWaitRecord KoeEndWaits;

void InitPcmBuffers() {}            // Stand-in: PCM buffers
void InitPcmEvents() {}             // Stand-in: PCM events
void PcmBufferFreeAll() {}          // Stand-in: PCM buffers
void StepSound() {}                 // Stand-in: the sound back ends
int PcmEventDue(int) { return 0; }  // Stand-in: PCM events
void StepPcmEvent(int) {}           // Stand-in: PCM events
void FadeBgmKoeVolume(int, int) {}  // Stand-in: BGM playback
void PcmBufReloadAll() {}           // Stand-in: PCM buffers
void ReplaySavedSoundRequests() {}  // Stand-in: BGM playback and PCM channels

void PlayBgm(const char*, int, int) {}  // Stand-in: BGM playback
void PlayPcm(const char*, int, int) {}  // Stand-in: PCM channels

}  // namespace sf
