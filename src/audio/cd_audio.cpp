#include "audio/cd_audio.h"

namespace sf {

std::atomic<int> CdCloseRequest{0};
std::binary_semaphore CdLock{1};

bool CdAudioIsOpen() { return false; }  // Stand-in: CD audio
void CloseCdAudio() {}                  // Stand-in: CD audio
void PollCdAudio() {}                   // Stand-in: CD audio
void StepCdFades() {}                   // Stand-in: CD audio

}  // namespace sf
