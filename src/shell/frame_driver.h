// The frame driver's game clocks.
#pragma once

#include <cstdint>

namespace sf {

// The two game clocks in milliseconds. Only the frame driver advances them, once per paced
// frame; loading a save sets them. WaitClock always runs; AnimClock holds back frames that the
// script ran too long in and never jumps far. Both live in the save state block.
extern std::int32_t& WaitClock;
extern std::int32_t& AnimClock;

// The milliseconds each clock advanced since the last rendered frame: the frame driver adds its
// steps, the frame render clears them. Nothing saves them.
extern std::int32_t WaitClockCompanion;
extern std::int32_t AnimClockCompanion;

}  // namespace sf
