#include "audio/sound_waits.h"

namespace sf {

void StepBgmPlayWait() {}     // Stand-in: BGM playback
void StepBgmFadeWait() {}     // Stand-in: BGM playback
void StopBgmFade(int) {}      // Stand-in: BGM playback
void StepKoePlayWait(int) {}  // Stand-in: voices

}  // namespace sf
