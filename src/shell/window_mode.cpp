#include "shell/window_mode.h"

#include <algorithm>

#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "platform/window.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace sf {
namespace {

DisplayState display;

}  // namespace

const DisplayState& Display = display;

void ResetDisplay() { display = {}; }

void StartDisplay(int width, int height, int desktopWidth, int desktopHeight) {
  display.display256Colours = 0;  // every display this runs on has more than 8 bits per pixel
  display.d3dLoadResult = 0;
  display.d3dDeviceResult = 0;
  display.d3dDrawing = 0;
  display.pluginLoaded = 0;
  display.startupDisplayWidth = display.desktopDisplayWidth = display.displayWidthInForce =
      desktopWidth;
  display.startupDisplayHeight = display.desktopDisplayHeight = display.displayHeightInForce =
      desktopHeight;
  display.fullScreenLayout = 0;
  display.displayChangeTime = 0;
  ApplyMenuChoice();
  display.confirmedFullScreenWidth = -1;
  display.confirmedFullScreenHeight = -1;
  display.customWidthPercent = display.customHeightPercent = 100;
  display.screenWidth = display.clientWidth = display.pendingFullScreenWidth = width;
  display.screenHeight = display.clientHeight = display.pendingFullScreenHeight = height;
  display.fitMode = 1;
  display.resolutionDlgSwitches[0] = 1;
  display.resolutionDlgSwitches[1] = 0;
  display.resolutionDlgSwitches[2] = 1;
  display.confirmationPending = 0;
  display.windowMode = -1;
  display.menuBarHeight = 0;  // the menu bar is drawn over no rows of the picture here
}

void ChooseFirstWindowMode() {
  if (display.windowMode == -1 && DebugModeFlag == 0)
    display.windowMode = Gameexe.init.initScreenMode;
  if (CommandLineWindowStart != 0) display.windowMode = 1;
  if (FullScreenUsesResolutionChoice() != 0 && display.confirmedFullScreenWidth != -1 &&
      display.confirmedFullScreenHeight != -1) {
    ChooseFullScreenSize(display.confirmedFullScreenWidth, display.confirmedFullScreenHeight);
  }
  display.pendingWindowMode = -1;
  display.displayChangeInProgress = 0;
  display.resolutionDialogWanted = 0;
  display.showActiveMark = 1;
}

void IdentifyMachine() { display.machineId = ComputeMachineId(); }

void TakeScreenSize(int width, int height) {
  display.screenWidth = width;
  display.screenHeight = height;
}

void TakeClientSize(int width, int height) {
  display.clientWidth = width;
  display.clientHeight = height;
}

void TakeWindowLayout(int fullScreen, int menuBarHeight) {
  display.fullScreenLayout = fullScreen;
  display.menuBarHeight = menuBarHeight;
}

void TakeF2Switch(int on) { display.f2SwitchCopy = on; }

void MarkFrameStartTime(std::uint32_t time) { display.frameStartTime = time; }

void TakeD3dDevice(int deviceResult, int pluginLoaded) {
  display.d3dDeviceResult = deviceResult;
  display.pluginLoaded = pluginLoaded;
}

void MarkD3dPluginFreed() { display.pluginLoaded = 0; }

void MarkD3dDrawing(int on) { display.d3dDrawing = on; }

void ChooseFullScreenSize(int width, int height) {
  display.pendingFullScreenWidth = width;
  display.pendingFullScreenHeight = height;
}

void ConfirmFullScreenSize(int width, int height) {
  display.confirmedFullScreenWidth = width;
  display.confirmedFullScreenHeight = height;
}

void ChoosePictureFit(int fitMode, int customWidthPercent, int customHeightPercent,
                      int offsetXPercent, int offsetYPercent) {
  display.fitMode = fitMode;
  display.customWidthPercent = customWidthPercent;
  display.customHeightPercent = customHeightPercent;
  display.offsetXPercent = offsetXPercent;
  display.offsetYPercent = offsetYPercent;
}

void RestoreDisplaySettings(const ScreenSettings& saved, int takeFullScreenSize) {
  if (takeFullScreenSize != 0) ChooseFullScreenSize(saved.fullScreenWidth, saved.fullScreenHeight);
  display.windowMode = saved.windowMode;
  std::copy(saved.resolutionDlgSwitches, saved.resolutionDlgSwitches + 3,
            display.resolutionDlgSwitches);
  ChoosePictureFit(saved.fitMode, saved.customWidthPercent, saved.customHeightPercent,
                   saved.offsetXPercent, saved.offsetYPercent);
}

void NoteDisplayChange(std::uint32_t now) {
  display.displayChangeTime = now != 0 ? now : 1;
  for (int& timer : display.displaySettleTimers) timer = 0;
}

void UpdateMenuBarByCursor() {}    // Stand-in: the full-screen menu bar
void ApplyWindowMode() {}          // Stand-in: window modes
void StepDisplayChangeTimers() {}  // Stand-in: display changes
void ConfirmDisplayChange() {}     // Stand-in: display changes

// The mode is kept for the next frame; the window is shown at once, since nothing else applies
// the mode yet.
void SetWindowMode(int mode, int) {
  if (mode < 0 || mode > 7) mode = 1;
  display.windowMode = mode;
  display.pendingWindowMode = mode;
  platform::ShowMainWindow(true);
}

int FullScreenUsesResolutionChoice() { return 0; }  // Stand-in: the resolution dialog

void ApplyMenuChoice() { display.menuPresent = AppStart.mainMenuId != 0 ? 1 : 0; }

int ApplyDisplayMode(int, int) { return 1; }  // Stand-in: display changes

int ComputeMachineId() { return 0; }  // Stand-in: the saved screen settings

}  // namespace sf
