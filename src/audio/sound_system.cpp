#include "audio/sound_system.h"

namespace sf {

std::binary_semaphore VorbisLock{1};
int SoundOutputFormat = 128;
int CdAudioDeviceType = 0;
int CdAudioFadeSwitch = 0;

void SetSoundOutputFormat(int format) {
  if (format != 0) SoundOutputFormat = format;
}

void InitDirectSound() {}
void InitWaveOut() {}
void ResetWaveIn() {}
void InitMoviePlayer() {}
void InitCdAudio() {}
void InitDirectShow() {}
void ResetVoiceCaches() {}
void ReleaseVoiceCaches() {}
void ReleaseDirectSound() {}
void CloseWaveOut() {}
void CloseWaveIn() {}
void CloseWmpMovie(int) {}
void StopMovie() {}
void CloseMovie() {}
void ReleaseDirectShow() {}
void WriteMovieCrashMarker(int) {}
void ResetBgmSoundRequest() {}
void ResetSeBuffers() {}
void PreloadSeBuffers() {}
void StopPcmChannels() {}
void FreeSeBuffers() {}
void StopAllSound() {}

}  // namespace sf
