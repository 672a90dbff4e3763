#include "shell/frame_driver.h"

#include "interpreter/save_state_block.h"

namespace sf {

std::int32_t& WaitClock = LiveStateBlock.clockState.waitClock;
std::int32_t& AnimClock = LiveStateBlock.clockState.animClock;
std::int32_t WaitClockCompanion = 0;
std::int32_t AnimClockCompanion = 0;

}  // namespace sf
