// The three game clocks in milliseconds, read by the maths, the timers and the animated values.
// The frame driver advances WaitClock and AnimClock once per paced frame; loading a save sets
// them. Both live in the save state block, which binds these references to its fields. The sound
// fader thread advances FaderClock on its own thread, so it lives outside the block as an atomic:
// a save point copies its value into the block and a load leaves the running clock alone.
#pragma once

#include <atomic>
#include <cstdint>

namespace sf {

// WaitClock always runs; AnimClock holds back frames that the script ran too long in and never
// jumps far. Animated values with clock selector 2 run on FaderClock.
extern std::int32_t& WaitClock;
extern std::int32_t& AnimClock;
extern std::atomic<std::int32_t> FaderClock;

// The milliseconds each clock advanced since the last rendered frame: the frame driver adds its
// steps, the frame render clears them. Nothing saves them.
extern std::int32_t WaitClockCompanion;
extern std::int32_t AnimClockCompanion;

}  // namespace sf
