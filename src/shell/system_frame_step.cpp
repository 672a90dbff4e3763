#include "shell/system_frame_step.h"

#include "shell/frame_driver.h"
#include "shell/startup_init.h"

namespace sf {

int LastAppliedMmxUse = 1;

// Outside debug mode a clock override lasts one frame: the game step clears it before it runs.
void SystemFrameStep() {
  if (DebugModeFlag == 0) FrameClocks.clockOverride = 0;
}

}  // namespace sf
