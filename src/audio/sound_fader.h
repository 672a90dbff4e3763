// The sound fader: every 50 ms one step of the fades of every back end (wave-out, CD audio, the
// output channels, the movie channels, in that order, under FadeLock), then FaderClock moves on
// by the real time elapsed. With the real back end it runs on its own thread; headless, the frame
// runs one step (RunSoundBackEndsOnce), so tests move it with the virtual clock.
#pragma once

#include <cstdint>

#include "base/clocks.h"

namespace sf {

// The milliseconds since a FaderClock stamp; the clock wraps, so only differences count.
inline int32_t FaderClockSince(int32_t stamp) {
  return static_cast<int32_t>(static_cast<uint32_t>(FaderClock.load()) -
                              static_cast<uint32_t>(stamp));
}

// Zeroes FaderClock and starts the fader thread when the threads run (window creation).
void StartSoundFaderThread();
// Stops the thread and joins it (shutdown, before the back ends are released). The join holds
// no lock: the thread may be waiting for FadeLock.
void StopSoundFaderThread();
// One step of the fades and of FaderClock.
void SoundFaderStep();
bool SoundFaderThreadRunning();

// Headless, per frame: one stream pass, one media monitor pass and one fader step; nothing while
// the threads run.
void RunSoundBackEndsOnce();

}  // namespace sf
