#include "shell/window_mode.h"

#include "platform/window.h"
#include "shell/startup.h"

namespace sf {

DisplayState Display;

void UpdateMenuBarByCursor() {}    // Stand-in: the full-screen menu bar
void ApplyWindowMode() {}          // Stand-in: window modes
void StepDisplayChangeTimers() {}  // Stand-in: display changes
void ConfirmDisplayChange() {}     // Stand-in: display changes

// The mode is kept for the next frame; the window is shown at once, since nothing else applies
// the mode yet.
void SetWindowMode(int mode, int) {
  if (mode < 0 || mode > 7) mode = 1;
  Display.windowMode = mode;
  Display.pendingWindowMode = mode;
  platform::ShowMainWindow(true);
}

int FullScreenUsesResolutionChoice() { return 0; }  // Stand-in: the resolution dialog

void ApplyMenuChoice() { Display.menuPresent = AppStart.mainMenuId != 0 ? 1 : 0; }

int ApplyDisplayMode(int, int) { return 1; }  // Stand-in: display changes

int ComputeMachineId() { return 0; }  // Stand-in: the saved screen settings

}  // namespace sf
