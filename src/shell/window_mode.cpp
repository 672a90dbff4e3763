/*
 * Keeps the state of the display and the main window, and carries out changes of window mode.
 * SetWindowMode only notes a wanted mode as pending; ApplyWindowMode later changes the display
 * resolution, then the window style, then the window's size, and records the mode as applied, with
 * -1 meaning that nothing is pending. Everything works on one file-local state that other code
 * sees through a read-only reference. StartDisplay overwrites most of that state, so it has to run
 * before saved settings are restored and the first mode is chosen. A resolution change is tried
 * with waits, then confirmed or undone, and followed by timed full redraws.
 */
#include "shell/window_mode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/registry_values.h"
#include "base/scramble_tables.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/user_folders.h"
#include "platform/window.h"
#include "render/render_frame.h"
#include "resources/menus.h"
#include "shell/command_line.h"
#include "shell/frame_driver.h"
#include "shell/presentation.h"
#include "shell/setup_info.h"
#include "shell/startup.h"
#include "shell/window_proc.h"
#include "sysmenu/resolution_dialog.h"

namespace sf {
namespace {

// The one writable copy; code elsewhere reads it through Display and changes it through the
// functions below.
DisplayState display;
// Filled by ListDisplayModes and kept until its next call.
std::vector<platform::DisplayMode> displayModes;

// Each try of a display change waits this long for the display to settle.
constexpr std::uint32_t kDisplayChangeSettle = 800;
// An unconfirmed display change stays at least this long before it is undone.
constexpr std::uint32_t kUnconfirmedChangeShown = 2000;
// The full redraws after a display change, and when its timers end.
constexpr std::uint32_t kSettleRedrawFirst = 1000;
constexpr std::uint32_t kSettleRedrawSecond = 3000;
constexpr std::uint32_t kSettleTimersEnd = 10000;
// The resolution dialog lists at most this many modes, whatever the system offers.
constexpr std::size_t kDisplayModeListMax = 256;
constexpr std::size_t kUserNameBufferSize = 2048;
// In full screen the menu bar shows while the cursor is in the picture's top rows.
constexpr int kMenuRevealRows = 4;
// A full-screen window that has not covered the display after this many frames and this long
// never will: only a window manager resizes it, and a bare X server has none.
constexpr int kFullScreenTakeFrames = 5;
constexpr std::uint32_t kFullScreenTakeMs = 1000;

// Turns an unknown mode into 1 and shrinks the two enlarged modes to what the desktop can hold.
// With a 1280 x 720 picture on a 1920 x 1080 desktop, mode 5 would need 2560 x 1440 and becomes 4.
// Modes 2 and 3 pass without a fit check.
int ClampWindowMode(int mode) {
  if (mode < 0 || mode > 7) return 1;
  if (mode == 4 || mode == 5) return FitWindowScale(mode - 1);
  return mode;
}

void RequestRedraw() {
  FrameRenderedFlag = 1;
  RequestWholeRedraw();
}

// Both modes cover the display, but only 0 may change its resolution; ApplyDisplayForMode treats 6
// like a window and goes back to the desktop's size.
bool IsFullScreenMode(int mode) { return mode == 0 || mode == 6; }

void ReportFullScreenRefused(const platform::WindowSize& size, const platform::DisplayMode& mode) {
  char detail[96];
  std::snprintf(detail, sizeof detail, "the window stayed %d x %d on a display of %d x %d",
                size.width, size.height, mode.width, mode.height);
  std::fprintf(stderr,
               "sunfable: full screen is not available (%s); the game goes on in a window\n",
               detail);
  DebugMsgReport("Full screen is not available: the game goes on in a window", detail,
                 kDebugMsgWarning, kDebugMsgNoCategory);
}

// A full-screen window that does not come to cover the display goes back to a window, which
// the system save then keeps; true when it does so now.
bool WatchFullScreenSize() {
  // 0 means no watch is running; ApplyWindowMode starts one by setting the count to 1.
  if (display.fullScreenWatchFrames == 0) return false;
  const platform::WindowSize size = platform::GetShownClientSize();
  const platform::DisplayMode mode = platform::GetCurrentDisplayMode();
  if (size.width >= mode.width && size.height >= mode.height) {
    display.fullScreenWatchFrames = 0;
    return false;
  }
  // The count starts at 1, so four calls come back here with 2 to 5 and the fifth, with 6, gets
  // past the frame test. The time test must be passed too, so neither very fast frames nor one
  // slow frame ends the wait early. The unsigned difference stays right when the clock wraps.
  if (++display.fullScreenWatchFrames <= kFullScreenTakeFrames ||
      platform::TimeGetTime() - display.fullScreenWatchStart < kFullScreenTakeMs) {
    return false;
  }
  display.fullScreenWatchFrames = 0;
  ReportFullScreenRefused(size, mode);
  // This only leaves mode 1 pending. The caller must return at once on true, as its size check
  // would overwrite the pending mode and the request would be lost; the next ApplyWindowMode
  // carries it out.
  SetWindowMode(1, 1);
  return true;
}

// The CPU signature of identification leaf 1; 0 without the identification instruction.
std::uint32_t CpuSignature() {
#if defined(__x86_64__) || defined(__i386__)
  // __get_cpuid gives 0 when the leaf is not supported, and the function then falls through to 0.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) return eax;
#endif
  return 0;
}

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
  // Attaching a menu sets menuBarHeight, which the end of this function puts back to 0, so the two
  // steps cannot change places.
  ApplyMenuChoice();
  // -1 means no size has been confirmed. It differs from the pending size, so the first
  // full-screen request that uses the resolution choice asks for the dialog.
  display.confirmedFullScreenWidth = -1;
  display.confirmedFullScreenHeight = -1;
  display.customWidthPercent = display.customHeightPercent = 100;
  display.screenWidth = display.clientWidth = display.pendingFullScreenWidth = width;
  display.screenHeight = display.clientHeight = display.pendingFullScreenHeight = height;
  display.fitMode = 1;
  display.resolutionDlgSwitches[0] = 1;
  display.resolutionDlgSwitches[1] = 0;
  display.resolutionDlgSwitches[2] = 1;
  display.syncScale = 0;
  display.confirmationPending = 0;
  // -1 tells ChooseFirstWindowMode that no stored mode was restored. The applied mode of -1 keeps
  // ApplyWindowMode from comparing window sizes before anything has been placed.
  display.windowMode = -1;
  display.appliedWindowMode = -1;
  display.placedWindowWidth = display.placedWindowHeight = 0;
  display.fullScreenStyleOn = 0;
  display.previousDisplayWidth = desktopWidth;
  display.previousDisplayHeight = desktopHeight;
  display.resolutionChoiceInUse = 0;
  display.menuBarHeight = 0;  // the menu bar is drawn over no rows of the picture here
}

// Settles windowMode by rank: the command line's window start wins, then a restored mode, then the
// configuration. In debug mode with nothing restored it stays -1, which SetWindowMode would turn
// into 1. No mode is pending afterwards, so a SetWindowMode call is still needed to bring one into
// force.
void ChooseFirstWindowMode() {
  if (display.windowMode == -1 && DebugModeFlag == 0)
    display.windowMode = Gameexe.init.initScreenMode;
  if (CommandLineWindowStart != 0) display.windowMode = 1;
  if (FullScreenUsesResolutionChoice() != 0 && display.confirmedFullScreenWidth != -1 &&
      display.confirmedFullScreenHeight != -1) {
    // Making the chosen size equal to the confirmed one lets SetWindowMode go to full screen
    // without asking for the dialog.
    ChooseFullScreenSize(display.confirmedFullScreenWidth, display.confirmedFullScreenHeight);
  }
  display.pendingWindowMode = -1;
  display.displayChangeInProgress = 0;
  display.resolutionDialogWanted = 0;
  // Makes the first placement show the window; ApplyWindowMode clears the mark after use, so later
  // mode changes do not show it again.
  display.showActiveMark = 1;
}

// Has to run before a system save is unpacked, because the stored full-screen size is taken only
// when this id matches.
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

void TakeDisplayDepth(int bitsPerPixel) { display.display256Colours = bitsPerPixel == 8 ? 1 : 0; }

void TakeF2Switch(int on) { display.f2SwitchCopy = on; }

void MarkFrameStartTime(std::uint32_t time) { display.frameStartTime = time; }

void TakeD3dDevice(int deviceResult, int pluginLoaded) {
  display.d3dDeviceResult = deviceResult;
  display.pluginLoaded = pluginLoaded;
}

void MarkD3dPluginFreed() { display.pluginLoaded = 0; }

void MarkD3dDrawing(int on) { display.d3dDrawing = on; }

// Only notes the size; the display itself changes when ApplyDisplayForMode next carries out mode
// 0.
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

// Turns each argument into 0 or 1. The third switch is not touched here: it starts at 1 and
// MarkResolutionDlgOpened drops it to 0.
void ChooseResolutionDlgSwitches(int showChangeMessage, int closeOnAltEnter, int syncScale) {
  display.resolutionDlgSwitches[0] = showChangeMessage != 0 ? 1 : 0;
  display.resolutionDlgSwitches[1] = closeOnAltEnter != 0 ? 1 : 0;
  display.syncScale = syncScale != 0 ? 1 : 0;
}

void MarkResolutionDlgOpened() { display.resolutionDlgSwitches[2] = 0; }

// The stored full-screen size is the one the player confirmed on this machine.
void RestoreDisplaySettings(const ScreenSettings& saved, int takeFullScreenSize) {
  if (takeFullScreenSize != 0) {
    ChooseFullScreenSize(saved.fullScreenWidth, saved.fullScreenHeight);
    ConfirmFullScreenSize(saved.fullScreenWidth, saved.fullScreenHeight);
  }
  // Sets the mode without making it pending, so the window stays as it is until SetWindowMode is
  // called.
  display.windowMode = saved.windowMode;
  std::copy(saved.resolutionDlgSwitches, saved.resolutionDlgSwitches + 3,
            display.resolutionDlgSwitches);
  display.syncScale = saved.syncScale;
  ChoosePictureFit(saved.fitMode, saved.customWidthPercent, saved.customHeightPercent,
                   saved.offsetXPercent, saved.offsetYPercent);
}

// A displayChangeTime of 0 means that no timers run, so a clock reading of exactly 0 is stored as
// 1. Clearing both marks makes a new change start its redraws afresh.
void NoteDisplayChange(std::uint32_t now) {
  display.displayChangeTime = now != 0 ? now : 1;
  for (int& timer : display.displaySettleTimers) timer = 0;
}

void UpdateMenuBarByCursor() {
  if (display.fullScreenLayout == 0 || AppStart.mainMenuId == 0) return;
  const bool inTopRows = platform::GetCursorPosition().y < kMenuRevealRows;
  // Nothing happens while the bar already matches the cursor, so the menu is rebuilt only when the
  // cursor crosses the border: y 3 shows the bar, y 4 hides it.
  if (inTopRows == (display.menuPresent != 0)) return;
  if (inTopRows) {
    AttachMenuBar();
  } else {
    DetachMenuBar();
  }
  // In the full-screen layout the size passed is ignored. The call measures the client area again,
  // so that ApplyWindowMode does not take the bar's effect on it for a resize.
  PlaceMainWindow(display.screenWidth, display.screenHeight, 1);
  RequestRedraw();
}

// Removes a bar that is already there first, so repeated calls leave just one. Without a menu id
// the effect is the same as DetachMenuBar.
void AttachMenuBar() {
  DetachMenuBar();
  if (AppStart.mainMenuId == 0) return;
  platform::SetMenuBar(LoadMenuResource(AppStart.mainMenuId));
  display.menuPresent = 1;
  // The height can be asked for only once the bar is set.
  display.menuBarHeight = platform::MenuBarHeight();
  UpdateMainMenuTexts();
}

void DetachMenuBar() {
  if (display.menuPresent != 0) platform::RemoveMenuBar();
  display.menuPresent = 0;
  display.menuBarHeight = 0;
}

// The toolkit's bar keeps to one row however narrow the window.
void FixWrappedMenuBar(int, int) {}

// Records the wish and moves nothing on the screen. Each call also drops an earlier dialog
// request, so the last call before ApplyWindowMode decides.
void SetWindowMode(int mode, int allowDisplayChange) {
  mode = ClampWindowMode(mode);
  display.windowMode = mode;
  display.pendingWindowMode = mode;
  display.resolutionChoiceInUse = 0;
  display.resolutionDialogWanted = 0;
  if (allowDisplayChange == 0 || mode != 0 || FullScreenUsesResolutionChoice() == 0) return;
  display.resolutionChoiceInUse = 1;
  // With no confirmed size, 1280 x 720 pending and a display of 1920 x 1080, the dialog is asked
  // for and both sizes become 1920 x 1080. A later request for mode 0 then finds them equal and
  // asks no more, unless another size has been chosen meanwhile.
  if (display.confirmedFullScreenWidth != display.pendingFullScreenWidth ||
      display.confirmedFullScreenHeight != display.pendingFullScreenHeight) {
    display.resolutionDialogWanted = 1;
    GetCurrentDisplaySize(&display.pendingFullScreenWidth, &display.pendingFullScreenHeight);
    ConfirmFullScreenSize(display.pendingFullScreenWidth, display.pendingFullScreenHeight);
  }
}

// Carries out a pending mode, then keeps the window at the size it was given. The second half is
// meant for calls with nothing pending, so the function can be called again and again.
void ApplyWindowMode() {
  if (display.pendingWindowMode != -1) {
    // Clamped once more, since the desktop or picture size may have changed since SetWindowMode.
    display.pendingWindowMode = ClampWindowMode(display.pendingWindowMode);
    // The order matters: the display's resolution has to be settled before the window covers it,
    // and the style step sets fullScreenLayout, which decides how the window is placed.
    ApplyDisplayForMode();
    ApplyWindowStyle();
    PlaceWindowForMode();
    RequestRedraw();
    display.appliedWindowMode = display.pendingWindowMode;
    display.pendingWindowMode = -1;
    display.showActiveMark = 0;
    display.fullScreenWatchFrames = IsFullScreenMode(display.appliedWindowMode) ? 1 : 0;
    display.fullScreenWatchStart = platform::TimeGetTime();
  }
  // The request lasts for one application only; ApplyDisplayForMode has already acted on it if
  // mode 0 was pending.
  display.resolutionDialogWanted = 0;
  // A minimised window keeps no size of its own to compare.
  if (display.appliedWindowMode == -1 || platform::IsMainWindowMinimised()) return;
  if (WatchFullScreenSize()) return;
  const platform::WindowSize size = platform::GetClientSize();
  // The comparison uses the size measured after placing, not the size asked for, so a window that
  // was given another size from the start is not placed again on each call.
  if (size.width == display.placedWindowWidth && size.height == display.placedWindowHeight) return;
  // GetModeWindowSize reads the pending mode, so the applied one is lent to it for this placement
  // and taken away again afterwards.
  display.pendingWindowMode = display.appliedWindowMode;
  PlaceWindowForMode();
  RequestRedraw();
  display.pendingWindowMode = -1;
}

// Takes a mode less one but returns a mode as it is. It walks down from the wanted scale: double,
// one and a half, full size, three quarters, and half as the last resort without a check. An 800 x
// 600 picture on a 1366 x 768 desktop with 4 passed in fails at 1600 x 1200 and at 1200 x 900, and
// gives 1. Limits come from the desktop size, not from a resolution in force for full screen.
int FitWindowScale(int wantedModeMinus1) {
  const int w = display.screenWidth;
  const int h = display.screenHeight;
  const auto fits = [](int width, int height) {
    return display.desktopDisplayWidth >= width && display.desktopDisplayHeight >= height;
  };
  const auto smaller = [&] { return fits(w / 2 + w / 4, h / 2 + h / 4) ? 3 : 2; };
  switch (wantedModeMinus1) {
    case 4:
      if (fits(2 * w, 2 * h)) return 5;
      [[fallthrough]];
    case 3:
      if (fits(w + w / 2, h + h / 2)) return 4;
      [[fallthrough]];
    case 0:
      return fits(w, h) ? 1 : smaller();
    case 2:
      return smaller();
    default:
      return 2;
  }
}

// The GPU presenter counts as the wanted drawing plug-in: it may draw whenever the
// configuration allows it.
int FullScreenUsesResolutionChoice() {
  // One of the four conditions is enough for 1. The result is 0 only for a 640 x 480 or 800 x 600
  // picture when the other three are false too.
  const bool classicSize = (display.screenWidth == 640 && display.screenHeight == 480) ||
                           (display.screenWidth == 800 && display.screenHeight == 600);
  return AppStart.screenSizeMode == 999 || Gameexe.program.altEnterUse == 2 ||
                 Gameexe.early.d3dEnable != 0 || !classicSize
             ? 1
             : 0;
}

// Decides what a pending mode needs from the display. Only mode 0 may ask for another resolution;
// the others bring the desktop's size back.
void ApplyDisplayForMode() {
  if (display.pendingWindowMode != 0) {
    // Noted even when the display already has the right size, so each change to such a mode is
    // followed by the timed redraws.
    NoteDisplayChange(platform::TimeGetTime());
    ApplyDisplayMode(nullptr, display.desktopDisplayWidth, display.desktopDisplayHeight);
    return;
  }
  if (display.resolutionDialogWanted != 0) {
    ResolutionDlgOpenIfPending();
    return;
  }
  // Kept before the change, because ConfirmDisplayChange goes back to this size if the player does
  // not confirm.
  GetCurrentDisplaySize(&display.previousDisplayWidth, &display.previousDisplayHeight);
  // The display already has the wanted size, so there is nothing to change or to confirm.
  if (display.previousDisplayWidth == display.pendingFullScreenWidth &&
      display.previousDisplayHeight == display.pendingFullScreenHeight) {
    return;
  }
  // A refused size leads to the dialog, where another can be picked. An accepted one still waits
  // for confirmation when the resolution choice is in use.
  if (ChangeDisplayMode(display.pendingFullScreenWidth, display.pendingFullScreenHeight, 1) == 0) {
    ResolutionDlgOpenIfPending();
  } else if (FullScreenUsesResolutionChoice() != 0) {
    display.confirmationPending = 1;
  }
}

// Names a mode only for a size other than the desktop's; otherwise it passes none, and
// ApplyDisplayMode requests 0 x 0. On a 1920 x 1080 desktop 1280 x 720 is named and 1920 x 1080 is
// not. Returns 1 when the display ends up at the size, else 0.
int ChangeDisplayMode(int width, int height, int allowChange) {
  NoteDisplayChange(platform::TimeGetTime());
  if (allowChange != 0 &&
      (width != display.desktopDisplayWidth || height != display.desktopDisplayHeight)) {
    const platform::DisplayMode mode{width, height, 0};
    return ApplyDisplayMode(&mode, width, height);
  }
  return ApplyDisplayMode(nullptr, width, height);
}

// The system may report the new mode a moment after the request (and a compositor that
// emulates it by scaling reports the size asked for), so each try waits before reading it.
int ApplyDisplayMode(const platform::DisplayMode* mode, int width, int height) {
  platform::DisplayMode now = platform::GetCurrentDisplayMode();
  const auto take = [&] {
    display.displayWidthInForce = now.width;
    display.displayHeightInForce = now.height;
    return 1;
  };
  // A display that already has the size is accepted without a request or a wait.
  if (now.width == width && now.height == height) return take();
  // Tells OnDisplayChange that the coming notice is our own doing. It stays set after success, for
  // that notice to clear, and is cleared below after failure.
  display.displayChangeInProgress = 1;
  // With two tries of 800 ms each, a refused mode holds the caller for at least 1.6 seconds.
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::RequestDisplayMode(mode != nullptr ? mode->width : 0,
                                 mode != nullptr ? mode->height : 0);
    platform::Sleep(kDisplayChangeSettle);
    now = platform::GetCurrentDisplayMode();
    if (now.width == width && now.height == height) return take();
  }
  display.displayChangeInProgress = 0;
  return 0;
}

// The last resort when the earlier size cannot be brought back: it names the start-up size
// outright and does not look at the result.
void RestoreStartupDisplayMode() {
  NoteDisplayChange(platform::TimeGetTime());
  const platform::DisplayMode mode{display.startupDisplayWidth, display.startupDisplayHeight, 0};
  ApplyDisplayMode(&mode, mode.width, mode.height);
}

void GetCurrentDisplaySize(int* width, int* height) {
  const platform::DisplayMode mode = platform::GetCurrentDisplayMode();
  *width = mode.width;
  *height = mode.height;
}

// Rebuilds the list in the system's order, leaving out modes below 640 x 480, upright ones such as
// 720 x 1280, those with a colour depth other than the present one, and repeats. Returns the
// number kept.
int ListDisplayModes() {
  const int bitsPerPixel = platform::GetCurrentDisplayMode().bitsPerPixel;
  displayModes.clear();
  for (const platform::DisplayMode& mode : platform::GetDisplayModes()) {
    if (mode.width < 640 || mode.height < 480 || mode.width < mode.height ||
        mode.bitsPerPixel != bitsPerPixel ||
        std::find(displayModes.begin(), displayModes.end(), mode) != displayModes.end()) {
      continue;
    }
    displayModes.push_back(mode);
    if (displayModes.size() == kDisplayModeListMax) break;
  }
  return static_cast<int>(displayModes.size());
}

// Empty until ListDisplayModes has run. The reference shows the shared list itself, so a new
// listing changes what its holder sees.
const std::vector<platform::DisplayMode>& DisplayModeList() { return displayModes; }

// Tells a change from outside apart from one made by ApplyDisplayMode. An outside change becomes
// the new desktop size, and the game goes back to window mode 1.
void OnDisplayChange() {
  if (display.displayChangeInProgress == 0) {
    int width = 0, height = 0;
    GetCurrentDisplaySize(&width, &height);
    // A notice that leaves the size as it was does not disturb the current mode.
    if (width != display.displayWidthInForce || height != display.displayHeightInForce) {
      display.desktopDisplayWidth = display.displayWidthInForce = width;
      display.desktopDisplayHeight = display.displayHeightInForce = height;
      SetWindowMode(1, 1);
    }
  }
  display.displayChangeInProgress = 0;
  ResolutionDlgOnDisplayChange();
}

void StepDisplayChangeTimers() {
  if (display.displayChangeTime == 0) return;
  const std::uint32_t elapsed = platform::TimeGetTime() - display.displayChangeTime;
  const std::uint32_t redrawAt[] = {kSettleRedrawFirst, kSettleRedrawSecond};
  // Each mark lets its redraw happen once. If the first step comes only after 3500 ms, both marks
  // are set together and one full redraw serves for both.
  for (int i = 0; i < 2; ++i) {
    if (elapsed >= redrawAt[i] && display.displaySettleTimers[i] == 0) {
      display.displaySettleTimers[i] = 1;
      FullRedrawFlag = 1;
    }
  }
  // Checked after the loop, so that even a very late step still gets its redraw before the timers
  // stop.
  if (elapsed >= kSettleTimersEnd) display.displayChangeTime = 0;
}

// An unconfirmed change stays on the display for a moment before it is undone; the wait sleeps
// rather than reading the clock in a loop.
void ConfirmDisplayChange() {
  display.confirmationPending = 0;
  // The time spent in the box counts as time shown: a refusal after 500 ms sleeps for another
  // 1500, and one after 3 seconds does not sleep.
  const std::uint32_t start = platform::TimeGetTime();
  BeginModalBox();
  const int confirmed = ResolutionConfirmDlgProc();
  EndModalBox();
  if (confirmed != 0) {
    ConfirmFullScreenSize(display.pendingFullScreenWidth, display.pendingFullScreenHeight);
  } else {
    const std::uint32_t shown = platform::TimeGetTime() - start;
    if (shown < kUnconfirmedChangeShown) platform::Sleep(kUnconfirmedChangeShown - shown);
    // If even the earlier size is refused, the start-up size is tried.
    if (ChangeDisplayMode(display.previousDisplayWidth, display.previousDisplayHeight, 1) == 0)
      RestoreStartupDisplayMode();
    // Placing again records the window size that belongs to the restored display.
    PlaceWindowForMode();
    ResolutionDlgOpenIfPending();
  }
  ResolutionDlgSelectMode();
  ResolutionDlgEnableApply();
  RequestRedraw();
}

// Full screen starts without a menu bar; UpdateMenuBarByCursor brings it in when the cursor
// reaches the top. fullScreenLayout has to be set here, ahead of PlaceMainWindow, which reads it.
void ApplyWindowStyle() {
  if (IsFullScreenMode(display.pendingWindowMode)) {
    SetWindowStyle(1);
    DetachMenuBar();
    display.fullScreenLayout = 1;
  } else {
    SetWindowStyle(0);
    AttachMenuBar();
    display.fullScreenLayout = 0;
  }
}

// fullScreenStyleOn remembers the style in force, so asking for the same one twice does nothing.
void SetWindowStyle(int fullScreen) {
  if (fullScreen != 0) {
    if (display.fullScreenStyleOn != 0) return;
    platform::SetFullScreen(true);
    if (display.showActiveMark != 0) platform::ShowMainWindow(true);
    display.fullScreenStyleOn = 1;
  } else if (display.fullScreenStyleOn != 0) {
    platform::SetFullScreen(false);
    display.fullScreenStyleOn = 0;
  }
}

// For a 1280 x 720 picture mode 2 gives 640 x 360, 3 gives 960 x 540, 4 gives 1920 x 1080 and 5
// gives 2560 x 1440. Full-screen modes get the picture's size, which PlaceMainWindow ignores.
void GetModeWindowSize(int* width, int* height) {
  const int w = display.screenWidth;
  const int h = display.screenHeight;
  switch (display.pendingWindowMode) {
    case 2:
      *width = w / 2, *height = h / 2;
      break;
    case 3:
      *width = w / 2 + w / 4, *height = h / 2 + h / 4;
      break;
    case 4:
      *width = w + w / 2, *height = h + h / 2;
      break;
    case 5:
      *width = 2 * w, *height = 2 * h;
      break;
    // A height of 0 is the sign for PlaceMainWindow to minimise the window.
    case 7:
      *width = w, *height = 0;
      break;
    default:
      *width = w, *height = h;
      break;
  }
}

void PlaceWindowForMode() {
  int width = 0, height = 0;
  GetModeWindowSize(&width, &height);
  PlaceMainWindow(width, height, display.showActiveMark);
  const platform::WindowSize client = platform::GetClientSize();
  // A window without a client area, as a minimised one may report, leaves the last known size in
  // place.
  if (client.width > 0 && client.height > 0) TakeClientSize(client.width, client.height);
}

void PlaceMainWindow(int width, int height, int showActive) {
  if (display.fullScreenLayout != 0) {
    platform::SetFullScreen(true);
    if (showActive != 0) platform::ShowMainWindow(true);
  } else if (height <= 0) {
    // Shown first and minimised after, so that the window ends up minimised.
    if (showActive != 0) platform::ShowMainWindow(true);
    platform::MinimiseMainWindow();
  } else {
    // Sized before it is shown, so that it does not appear at its old size first.
    platform::SetClientSize(width, height);
    if (showActive != 0) platform::ShowMainWindow(true);
    if (AppStart.mainMenuId != 0) FixWrappedMenuBar(width, height);
  }
  // Measured rather than taken from the arguments, because the window may not get the size asked
  // for; ApplyWindowMode compares against these values.
  const platform::WindowSize placed = platform::GetClientSize();
  display.placedWindowWidth = placed.width;
  display.placedWindowHeight = placed.height;
}

void CenterWindowOnScreen() {
  const platform::WindowSize window = platform::GetClientSize();
  const platform::WindowSize screen = platform::GetDesktopSize();
  // A 1280 x 720 window on a 1920 x 1080 desktop goes to 320, 180.
  platform::MoveMainWindow((screen.width - window.width) / 2, (screen.height - window.height) / 2);
}

int GetWindowModeCode() { return NormalizeWindowModeCode(display.windowMode); }

// Codes 0 and 2 to 5 pass unchanged; 6, 7 and a mode not chosen yet (-1) come out as 1.
int NormalizeWindowModeCode(int mode) { return mode == 0 || (mode >= 2 && mode <= 5) ? mode : 1; }

void ApplyMenuChoice() {
  if (AppStart.mainMenuId != 0) {
    AttachMenuBar();
  } else {
    DetachMenuBar();
  }
}

// Skips the registry when the key is absent or the value is unchanged. The copy in memory follows
// only after a successful write, so a failed one is tried again on the next call with that
// setting.
void WriteMmxUseSetting(int setting) {
  if (SetupInfo.keyExists == 0) return;
  int& stored = SetupInfo.settings[kSupportMmxUse];
  if (setting != stored && RegWriteInt(SetupInfo.keyPath, "MmxUse", setting) == 0) stored = setting;
}

// A failed lookup, or a name shorter than three bytes, leaves filler bytes in the value, as
// the name is written over the filler with its terminating zero.
int ComputeMachineId() {
  unsigned char buffer[kUserNameBufferSize] = {};
  for (int i = 0; i < 4; ++i) buffer[i] = static_cast<unsigned char>(kMachineIdFiller >> (8 * i));
  const std::string name = platform::LoginUserName();
  if (!name.empty()) {
    // One byte is held back for the terminating zero, so at most 2047 bytes of the name are
    // copied.
    const std::size_t length = std::min(name.size(), kUserNameBufferSize - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = 0;
  }
  std::uint32_t value = 0;
  // Only the first four bytes count: for the name "ab" they are 0x61, 0x62, the terminating zero
  // and the last filler byte. Joining them by shifts gives the same value on any byte order.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(buffer[i]) << (8 * i);
  // The id is kept in the system save, so a change to this mix would make stored full-screen sizes
  // count as another computer's.
  return static_cast<int>(CpuSignature() ^ value ^ kMachineIdKey);
}

}  // namespace sf
