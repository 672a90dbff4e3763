#include "audio/sound_fader.h"

namespace sf {

void StartSoundFaderThread() { FaderClock = 0; }
void StopSoundFaderThread() {}

}  // namespace sf
