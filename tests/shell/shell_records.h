// Puts the shell's records back to their values at process start, for tests that run the shell
// more than once in one process.
#pragma once

#include <algorithm>

#include "shell/frame_driver.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"

namespace sf::test {

inline void ResetShellRecords() {
  ResetAppStart();
  // A message an earlier run posted and never handled (its end, say) would reach this one.
  DiscardPostedMessages();
  ResetDisplay();
  ResetFramePacing();
  ResetInput();
  // A click an earlier test left half done would keep the keys moving for a few frames.
  for (MouseButtonRecord& button : MouseButtons) button = {};
  ResetPresentation();
  PresentedShakeZoom = {};
  PresentedBuffer = nullptr;
  LastPresentedBuffer = nullptr;
  FrameRenderedFlag = 0;
}

// Plants a window mode as a system save restores it, keeping the other display settings.
inline void RestoreWindowMode(int mode) {
  ScreenSettings saved = {};
  saved.windowMode = mode;
  saved.fullScreenWidth = Display.pendingFullScreenWidth;
  saved.fullScreenHeight = Display.pendingFullScreenHeight;
  std::copy(Display.resolutionDlgSwitches, Display.resolutionDlgSwitches + 3,
            saved.resolutionDlgSwitches);
  saved.fitMode = Display.fitMode;
  saved.customWidthPercent = Display.customWidthPercent;
  saved.customHeightPercent = Display.customHeightPercent;
  saved.offsetXPercent = Display.offsetXPercent;
  saved.offsetYPercent = Display.offsetYPercent;
  RestoreDisplaySettings(saved, 0);
}

}  // namespace sf::test
