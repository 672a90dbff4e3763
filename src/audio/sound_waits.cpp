#include "audio/sound_waits.h"

namespace sf {

void StepBgmPlayWait() {}         // Stand-in: BGM playback
void StepBgmFadeWait() {}         // Stand-in: BGM playback
void StopBgmFade(int) {}          // Stand-in: BGM playback
void StepPcmPlayWait(int) {}      // Stand-in: PCM channels
void StepPcmFadeWait(int) {}      // Stand-in: PCM channels
void StopPcmChannel(int, int) {}  // Stand-in: PCM channels
void StepKoePlayWait(int) {}      // Stand-in: voices
void StepPcmEventWait(int) {}     // Stand-in: PCM events
void StopPcmEvent(int) {}         // Stand-in: PCM events

}  // namespace sf
