#include "audio/sound_fader.h"

namespace sf {

std::int32_t FaderClock = 0;

}  // namespace sf
