// The sound fader thread's clock.
#pragma once

#include <cstdint>

namespace sf {

// Milliseconds since the sound fader thread started; that thread advances it after each pass of
// its fades. Animated values with clock selector 2 run on it. It lives in the save state block.
extern std::int32_t& FaderClock;

}  // namespace sf
