// Window modes, the full-screen menu bar and display changes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/system_save_record.h"
#include "platform/window.h"

namespace sf {

// The window and the display: the screen and client sizes, the window mode, display changes and
// the picture fit settings. Written only by the window modes; the device set-up, the window
// procedure, the start-up, the GPU drawing and the system save go through the functions below.
// Read by the frame driver and the presentation.
struct DisplayState {
  int screenWidth = 640;  // the game screen (frame buffer) size
  int screenHeight = 480;
  int clientWidth = 640;  // the client area as the last resize stored it
  int clientHeight = 480;
  int windowMode = -1;          // the window mode last set; 7 minimised
  int fullScreenLayout = 0;     // 1 while the window covers the whole display
  int menuPresent = 0;          // 1 while a menu bar is attached
  int menuBarHeight = 0;        // the height of one menu-bar row
  int confirmationPending = 0;  // a display change waits for the player's confirmation
  int f2SwitchCopy = 0;         // system step: 1 in debug mode while the debug switch (F2) is on
  int display256Colours = 0;    // the display has 8 bits per pixel
  int d3dLoadResult = 0;        // the drawing plug-in's load, device and drawing state
  int d3dDeviceResult = 0;
  int d3dDrawing = 0;
  int pluginLoaded = 0;
  int machineId = 0;                 // ties the saved screen settings to this machine
  std::uint32_t frameStartTime = 0;  // when the data files of the start-up were loaded
  // Display sizes: at start-up, the player's own outside the game, and the one in force.
  int startupDisplayWidth = 0;
  int startupDisplayHeight = 0;
  int desktopDisplayWidth = 0;
  int desktopDisplayHeight = 0;
  int displayWidthInForce = 0;
  int displayHeightInForce = 0;
  std::uint32_t displayChangeTime = 0;  // the last display change (1 for 0); 0 no settle timers
  int displaySettleTimers[3] = {};
  int pendingFullScreenWidth = 640;  // the display size full screen will use
  int pendingFullScreenHeight = 480;
  int confirmedFullScreenWidth = -1;  // the size the player confirmed; -1 none
  int confirmedFullScreenHeight = -1;
  int pendingWindowMode = -1;  // applied at the next frame; -1 none
  int appliedWindowMode = -1;  // the mode last applied, put back after a resize from outside
  int placedWindowWidth = 0;   // the window's size after the last placement
  int placedWindowHeight = 0;
  int fullScreenStyleOn = 0;  // the window covers the display as a full-screen window
  // Frames a full-screen window has had to cover the display since it was asked to (0: it did,
  // or none was asked), counted from that time.
  int fullScreenWatchFrames = 0;
  std::uint32_t fullScreenWatchStart = 0;
  int previousDisplayWidth = 0;  // the display before the last full-screen change
  int previousDisplayHeight = 0;
  int resolutionChoiceInUse = 0;  // the last full-screen request goes through the player's choice
  int displayChangeInProgress = 0;
  int resolutionDialogWanted = 0;
  // The resolution dialog's switches kept with the screen settings: a setting of the dialog,
  // close it when the window mode switches, and the mark of its first show.
  std::uint8_t resolutionDlgSwitches[3] = {};
  std::uint8_t syncScale = 0;  // the dialog's two custom scales move together
  int showActiveMark = 0;      // the next apply shows the window active
  int fitMode = 0;  // full-screen layout: 0 1:1, 1 fit, 2 stretch, 3 fit height, 4 custom
  int customWidthPercent = 100;
  int customHeightPercent = 100;
  int offsetXPercent = 0;  // of the picture size
  int offsetYPercent = 0;
};
extern const DisplayState& Display;

// Back to the values at process start, for a new run of the shell in the same process.
void ResetDisplay();
// The record as the frame buffer's creation starts it: the game screen and the client area at
// width x height, the display sizes at the desktop's, no drawing plug-in, no window mode yet,
// fit inside at 100 % custom sizes and the resolution dialog's switches at their defaults.
void StartDisplay(int width, int height, int desktopWidth, int desktopHeight);
// The window mode of the window's creation: the configuration's outside debug mode, a window
// for "/WINDOWSTART", and the confirmed full-screen size when the player's choice is used.
void ChooseFirstWindowMode();
// Ties the screen settings to this machine.
void IdentifyMachine();
// The game screen (frame buffer) size.
void TakeScreenSize(int width, int height);
// The client area as the window's resize reports it.
void TakeClientSize(int width, int height);
// The layout the window mode gives the window: whether it covers the whole display, and the
// height of a menu-bar row.
void TakeWindowLayout(int fullScreen, int menuBarHeight);
// The display's colour depth as a display change reports it.
void TakeDisplayDepth(int bitsPerPixel);
// The system step's copy of the debug switch (F2): 1 in debug mode while it is on.
void TakeF2Switch(int on);
// When the data files of the start-up were loaded.
void MarkFrameStartTime(std::uint32_t time);
// The drawing plug-in's device (its result code) and whether the plug-in is loaded; its
// release; whether it draws the frames.
void TakeD3dDevice(int deviceResult, int pluginLoaded);
void MarkD3dPluginFreed();
void MarkD3dDrawing(int on);
// The display size full screen will use, and the one the player confirmed.
void ChooseFullScreenSize(int width, int height);
void ConfirmFullScreenSize(int width, int height);
// The full-screen picture's fit mode, custom size and offset percentages.
void ChoosePictureFit(int fitMode, int customWidthPercent, int customHeightPercent,
                      int offsetXPercent, int offsetYPercent);
// The resolution dialog's switches: show the change message, close on Alt+Enter, the scales
// synchronised; and its opening, which clears the first-show mark.
void ChooseResolutionDlgSwitches(int showChangeMessage, int closeOnAltEnter, int syncScale);
void MarkResolutionDlgOpened();
// The window mode, the resolution dialog's switches, the fit settings and, when
// takeFullScreenSize is set, the full-screen size of the system save.
void RestoreDisplaySettings(const ScreenSettings& saved, int takeFullScreenSize);
// A display change happened at time now: the settle timers start again.
void NoteDisplayChange(std::uint32_t now);

// Shows or hides the menu bar by the cursor position in full-screen mode.
void UpdateMenuBarByCursor();
// Attaches the menu of the main menu id (replacing a present one); removes a present bar.
void AttachMenuBar();
void DetachMenuBar();
// Makes the window taller by the rows a wrapped menu bar takes, centred again.
void FixWrappedMenuBar(int windowWidth, int windowHeight);

// Requests a window mode for the next frame; allowDisplayChange lets full screen change the
// display mode.
void SetWindowMode(int mode, int allowDisplayChange);
// Applies a pending window-mode change (display, style, placement) and puts a window resized
// from outside back to the size of its mode.
void ApplyWindowMode();
// The window mode that fits the desktop for the wanted mode minus 1 (4 for 200 %, 3 for 150 %,
// 0 for 100 %, 2 for 75 %): the largest of those up to the wanted one, else 50 % (2).
int FitWindowScale(int wantedModeMinus1);
// 1 when full screen uses a display resolution chosen by the player instead of the game's own.
int FullScreenUsesResolutionChoice();
// The display mode the pending window mode needs.
void ApplyDisplayForMode();
// Sets the display to width x height (the change allowed and the size not the desktop's), or
// back to the display's own mode; 1 on success.
int ChangeDisplayMode(int width, int height, int allowChange);
// Sets the display to mode (null: its own mode) unless it has width x height already, trying
// twice; 1 when the display then has that size.
int ApplyDisplayMode(const platform::DisplayMode* mode, int width, int height);
// The display back to its mode at start-up.
void RestoreStartupDisplayMode();
void GetCurrentDisplaySize(int* width, int* height);
// Lists the display's modes for the resolution dialog (at least 640 x 480, landscape, the
// display's colour depth, each size once); returns the count.
int ListDisplayModes();
const std::vector<platform::DisplayMode>& DisplayModeList();
// A change of the display's mode: one from outside drops the game into the standard window.
void OnDisplayChange();
// Steps the timers that redraw the picture after a display change.
void StepDisplayChangeTimers();
// The end-of-frame confirmation of a display change, and the return to the old mode when it
// was not confirmed in time.
void ConfirmDisplayChange();

// The window's style and menu bar for the pending mode; the full-screen style on or off.
void ApplyWindowStyle();
void SetWindowStyle(int fullScreen);
// The window size of the pending mode.
void GetModeWindowSize(int* width, int* height);
// Places the window for the pending mode and takes its client size.
void PlaceWindowForMode();
// Covers the display in the full-screen layout, else gives the window width x height centred;
// a height of 0 minimises it. showActive shows the window.
void PlaceMainWindow(int width, int height, int showActive);
// Centres the main window on the display, keeping its size.
void CenterWindowOnScreen();
// The window-mode code of the settings: 0, 2, 3, 4, 5 as they are, 1 for every other mode.
int GetWindowModeCode();
int NormalizeWindowModeCode(int mode);

// Attaches the menu of the main menu id, or removes the menu bar for id 0.
void ApplyMenuChoice();
// Writes the player's MMX setting to the set-up key when it exists and the setting changed.
void WriteMmxUseSetting(int setting);
// The 32-bit identifier that ties saved screen settings to this machine.
int ComputeMachineId();

}  // namespace sf
