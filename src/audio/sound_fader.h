// The sound fader thread's clock.
#pragma once

#include <cstdint>

namespace sf {

// Milliseconds since the sound fader thread started; that thread advances it after each pass of
// its fades. Animated values with clock selector 2 run on it. It lives in the save state block.
extern std::int32_t& FaderClock;

// Creates the fade lock, zeroes FaderClock and starts the fader thread (window creation).
void StartSoundFaderThread();
// Stops the fader thread under the fade lock and closes the lock (shutdown).
void StopSoundFaderThread();

}  // namespace sf
