#include "audio/sound_fader.h"

#include "interpreter/save_state_block.h"

namespace sf {

std::int32_t& FaderClock = LiveStateBlock.clockState.faderClock;

void StartSoundFaderThread() { FaderClock = 0; }
void StopSoundFaderThread() {}

}  // namespace sf
