#include "audio/cd_audio.h"

namespace sf {

std::atomic<int> CdCloseRequest{0};
std::binary_semaphore CdLock{1};

bool CdAudioIsOpen() { return false; }
void CloseCdAudio() {}
void PollCdAudio() {}

}  // namespace sf
