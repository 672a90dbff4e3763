#include "audio/sound_system.h"

#include "audio/bgm.h"
#include "audio/pcm_channels.h"

namespace sf {

std::binary_semaphore VorbisLock{1};
int CdAudioDeviceType = 0;
int CdAudioFadeSwitch = 0;

void InitWaveOut() {}   // Stand-in: the wave-out back end
void ResetWaveIn() {}   // Stand-in: the wave-in back end
void InitCdAudio() {}   // Stand-in: CD audio
void CloseWaveOut() {}  // Stand-in: the wave-out back end
void CloseWaveIn() {}   // Stand-in: the wave-in back end
KoeEndWaitRecord KoeEndWaits;

void ReplaySavedSoundRequests() {
  ReplayLoopingBgm();
  ReplayLoopingPcm();
}

}  // namespace sf
