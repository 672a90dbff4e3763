#include "shell/frame_driver.h"

namespace sf {

std::int32_t WaitClock = 0;
std::int32_t AnimClock = 0;
std::int32_t WaitClockCompanion = 0;
std::int32_t AnimClockCompanion = 0;

}  // namespace sf
