// The sound fader thread's clock.
#pragma once

#include "base/clocks.h"

namespace sf {

// Not built yet: these keep their callers correct until the sound fader thread lands.
// Creates the fade lock, zeroes FaderClock and starts the fader thread (window creation).
void StartSoundFaderThread();
// Stops the fader thread under the fade lock and closes the lock (shutdown).
void StopSoundFaderThread();

}  // namespace sf
