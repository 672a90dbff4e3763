// The three game clocks in milliseconds, read by the maths, the timers and the animated values.
// The frame driver advances WaitClock and AnimClock once per paced frame, the sound fader thread
// advances FaderClock; loading a save sets them. All three live in the save state block, which
// binds these references to its fields.
#pragma once

#include <cstdint>

namespace sf {

// WaitClock always runs; AnimClock holds back frames that the script ran too long in and never
// jumps far. Animated values with clock selector 2 run on FaderClock.
extern std::int32_t& WaitClock;
extern std::int32_t& AnimClock;
extern std::int32_t& FaderClock;

// The milliseconds each clock advanced since the last rendered frame: the frame driver adds its
// steps, the frame render clears them. Nothing saves them.
extern std::int32_t WaitClockCompanion;
extern std::int32_t AnimClockCompanion;

}  // namespace sf
