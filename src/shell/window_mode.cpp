#include "shell/window_mode.h"

#include "platform/window.h"
#include "shell/main_window_state.h"

namespace sf {

void UpdateMenuBarByCursor() {}
void ApplyWindowMode() {}
void StepDisplayChangeTimers() {}
void ConfirmDisplayChange() {}

// The mode is kept for the next frame; the window is shown at once, since nothing else applies
// the mode yet.
void SetWindowMode(int mode, int) {
  if (mode < 0 || mode > 7) mode = 1;
  MainWindow.windowMode = mode;
  MainWindow.pendingWindowMode = mode;
  platform::ShowMainWindow(true);
}

int FullScreenUsesResolutionChoice() { return 0; }

void ApplyMenuChoice() { MainWindow.menuPresent = MainWindow.mainMenuId != 0 ? 1 : 0; }

int ApplyDisplayMode(int, int) { return 1; }

int ComputeMachineId() { return 0; }

}  // namespace sf
