// Puts the shell's records back to their values at process start, for tests that run the shell
// more than once in one process.
#pragma once

#include "shell/frame_driver.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/window_mode.h"

namespace sf::test {

inline void ResetShellRecords() {
  ResetAppStart();
  Display = {};
  ResetFramePacing();
  ResetInput();
  ResetPresentation();
  PresentedShakeZoom = {};
  PresentedBuffer = nullptr;
  LastPresentedBuffer = nullptr;
  FrameRenderedFlag = 0;
}

}  // namespace sf::test
