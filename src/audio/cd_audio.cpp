#include "audio/cd_audio.h"

namespace sf {

std::atomic<int> CdCloseRequest{0};
std::binary_semaphore CdLock{1};

bool CdAudioIsOpen() { return false; }  // Stand-in: CD audio
void CloseCdAudio() {}                  // Stand-in: CD audio
void PollCdAudio() {}                   // Stand-in: CD audio
void StepCdFades() {}                   // Stand-in: CD audio
int PlayCdAudio(const int (&)[4], const int (&)[4], const int (&)[4], int, int, int) {
  return 0;  // Stand-in: CD audio
}
void StopCdAudio(int) {}                           // Stand-in: CD audio
void StartCdFade(int, int, int) {}                 // Stand-in: CD audio
void SetCdLayer(int, int) {}                       // Stand-in: CD audio
void ApplyCdVolume() {}                            // Stand-in: CD audio
int GetCdPosition(int*, int*, int*) { return 0; }  // Stand-in: CD audio
int GetCdAudioTrackCount(int) { return 0; }        // Stand-in: CD audio
int CdAudioDriveIndex() { return -1; }             // Stand-in: CD audio
int IsCdAudioPlaying() { return 0; }               // Stand-in: CD audio
int IsCdFading() { return 0; }                     // Stand-in: CD audio
int CdAudioLooping() { return 0; }                 // Stand-in: CD audio
void SetCdAudioLoop(int) {}                        // Stand-in: CD audio

}  // namespace sf
