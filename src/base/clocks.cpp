/*
 * Defines the fader clock and both per-frame advances, starting at zero.
 */
#include "base/clocks.h"

namespace sf {

std::atomic<std::int32_t> FaderClock{0};
std::int32_t WaitClockCompanion = 0;
std::int32_t AnimClockCompanion = 0;

}  // namespace sf
