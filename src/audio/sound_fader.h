// The sound fader: every 50 ms one step of the fades of every back end (wave-out, CD audio, the
// output channels, the movie channels, in that order, under FadeLock), then FaderClock moves on
// by the real time elapsed. With the real back end it runs on the sound thread, which also runs
// the output channels' stream pass and the media monitor pass on multiples of its step, so that
// the three wake together; headless, the frame runs one of each (RunSoundBackEndsOnce), so tests
// move them with the virtual clock.
#pragma once

#include <cstdint>
#include <stop_token>

#include "base/clocks.h"

namespace sf {

// The milliseconds since a FaderClock stamp; the clock wraps, so only differences count.
inline int32_t FaderClockSince(int32_t stamp) {
  return static_cast<int32_t>(static_cast<uint32_t>(FaderClock.load()) -
                              static_cast<uint32_t>(stamp));
}

// The sound thread's step, and the steps between two stream or two monitor passes: two after a
// pass that found something playing, six after one that found nothing.
constexpr std::uint32_t kSoundThreadStepMs = 50;
constexpr int kSoundPassBusySteps = 2;
constexpr int kSoundPassIdleSteps = 6;

// Zeroes FaderClock and starts the sound thread when the threads run (window creation).
void StartSoundFaderThread();
// Stops the thread and joins it (shutdown, before the back ends are released). The join holds
// no lock: the thread may be waiting for FadeLock.
void StopSoundFaderThread();
// One step of the fades and of FaderClock.
void SoundFaderStep();
bool SoundFaderThreadRunning();

// The sound thread's wait until a reading of the millisecond counter; false when the thread is to
// end. Tests put a recording fake in place of the real wait (nullptr gives it back).
using SoundThreadWait = bool (*)(std::uint32_t until, std::stop_token stop);
void SetSoundThreadWait(SoundThreadWait wait);
// The sound thread's loop, on the calling thread until its wait says to end.
void RunSoundThread(std::stop_token stop);

// Headless, per frame: one stream pass, one media monitor pass and one fader step; nothing while
// the threads run.
void RunSoundBackEndsOnce();

}  // namespace sf
