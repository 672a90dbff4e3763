/*
 * Defines the shared sound state and, after a load, repairs the movie record before restarting
 * looping sounds.
 */
#include "audio/sound_system.h"

#include "audio/bgm.h"
#include "audio/movie.h"
#include "audio/pcm_channels.h"

namespace sf {

std::binary_semaphore VorbisLock{1};
int CdAudioDeviceType = 0;
int CdAudioFadeSwitch = 0;

KoeEndWaitRecord KoeEndWaits;

void ReplaySavedSoundRequests() {
  RepairLoadedMovieState();
  ReplayLoopingBgm();
  ReplayLoopingPcm();
}

}  // namespace sf
