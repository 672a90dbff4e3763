#include "audio/sound_fader.h"

namespace sf {

void StartSoundFaderThread() { FaderClock = 0; }  // Stand-in: the sound fader thread
void StopSoundFaderThread() {}                    // Stand-in: the sound fader thread

}  // namespace sf
