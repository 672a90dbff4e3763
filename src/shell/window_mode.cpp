#include "shell/window_mode.h"

#include "platform/window.h"
#include "shell/startup.h"

namespace sf {

DisplayState Display;

void UpdateMenuBarByCursor() {}
void ApplyWindowMode() {}
void StepDisplayChangeTimers() {}
void ConfirmDisplayChange() {}

// The mode is kept for the next frame; the window is shown at once, since nothing else applies
// the mode yet.
void SetWindowMode(int mode, int) {
  if (mode < 0 || mode > 7) mode = 1;
  Display.windowMode = mode;
  Display.pendingWindowMode = mode;
  platform::ShowMainWindow(true);
}

int FullScreenUsesResolutionChoice() { return 0; }

void ApplyMenuChoice() { Display.menuPresent = AppStart.mainMenuId != 0 ? 1 : 0; }

int ApplyDisplayMode(int, int) { return 1; }

int ComputeMachineId() { return 0; }

}  // namespace sf
