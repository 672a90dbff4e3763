#include "audio/sound_waits.h"

namespace sf {

unsigned char VoiceOnlyLine = 0;
int KoeHoldFlag = 0;
int KoeOnlyMark = 0;

int CurrentKoeNumber() { return -1; }  // Stand-in: voices
void ReplayKoe(int) {}                 // Stand-in: voices

void StepBgmPlayWait() {}         // Stand-in: BGM playback
void StepBgmFadeWait() {}         // Stand-in: BGM playback
void StopBgmFade(int) {}          // Stand-in: BGM playback
void StepPcmPlayWait(int) {}      // Stand-in: PCM channels
void StepPcmFadeWait(int) {}      // Stand-in: PCM channels
void StopPcmChannel(int, int) {}  // Stand-in: PCM channels
void StepKoePlayWait(int) {}      // Stand-in: voices
void StopKoe(int, int) {}         // Stand-in: voices
void RestartMessageKoe() {}       // Stand-in: voices
void StepPcmEventWait(int) {}     // Stand-in: PCM events
void StopPcmEvent(int) {}         // Stand-in: PCM events

}  // namespace sf
