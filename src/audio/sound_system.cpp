#include "audio/sound_system.h"

#include "audio/bgm.h"
#include "audio/pcm_channels.h"

namespace sf {

std::binary_semaphore VorbisLock{1};
int CdAudioDeviceType = 0;
int CdAudioFadeSwitch = 0;

void InitWaveOut() {}               // Stand-in: the wave-out back end
void ResetWaveIn() {}               // Stand-in: the wave-in back end
void InitMoviePlayer() {}           // Stand-in: movie playback
void InitCdAudio() {}               // Stand-in: CD audio
void CloseWaveOut() {}              // Stand-in: the wave-out back end
void CloseWaveIn() {}               // Stand-in: the wave-in back end
void CloseWmpMovie(int) {}          // Stand-in: movie playback
void StopMovie() {}                 // Stand-in: movie playback
void CloseMovie() {}                // Stand-in: movie playback
void WriteMovieCrashMarker(int) {}  // Stand-in: movie playback
KoeEndWaitRecord KoeEndWaits;

void ReplaySavedSoundRequests() {
  ReplayLoopingBgm();
  ReplayLoopingPcm();
}

}  // namespace sf
