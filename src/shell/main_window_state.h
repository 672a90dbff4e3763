// MainWindowState: the shell's globals, shared by the start-up, the window, the frame driver and
// the presentation. Each part of the shell keeps its members in a block of its own.
#pragma once

#include <cstdint>

#include "base/folders.h"

namespace sf {

// "Trovanbeck_Ostrevale_" and a program name.
constexpr int kWindowClassNameSize = kPathSize + 32;
// "SoftWare\" and a program name.
constexpr int kRegistryRootSize = kPathSize + 16;
// The menu the main window carries.
constexpr int kMainMenuId = 201;

struct MainWindowState {
  // ---- Process start-up ----
  const char* commandLine = nullptr;  // the engine switches, kept alive by the entry
  int showCommand = 0;                // kept, not used
  char modulePath[kPathSize] = {};    // the program file: the game folder and the file's name
  char windowClassName[kWindowClassNameSize] = {};  // names the single running instance
  char windowTitle[kPathSize] = {};                 // the program name until the caption
  char registryRoot[kRegistryRootSize] = {};        // "SoftWare\<program name>"
  // The screen size the early read chose is Gameexe.early's. (The program name is ProgramName
  // of base/sjis_string.h.)
  int screenSizeMode = 0;               // "#SCREENSIZE_MOD=" as the early read gave it
  char windowIconPath[kPathSize] = {};  // the first "*.ico" of the data folder, or ""
  int fullScreenStyleOn = 0;            // 0 at creation
  int mainMenuId = 0;                   // kMainMenuId once the window class is made
  int mainWindowExists = 0;             // the window was created
  int running = 0;                      // frames run only while 1
  int shutdownDone = 0;                 // set by the ordered shutdown

  // ---- Devices, window procedure, window modes and system step; read here ----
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

  // ---- Window creation, the window procedure and the devices ----
  int display256Colours = 0;  // the display has 8 bits per pixel
  int d3dLoadResult = 0;      // the drawing plug-in's load, device and drawing state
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
  int displayChangeInProgress = 0;
  int resolutionDialogWanted = 0;
  int showActiveMark = 0;  // the next apply shows the window active
  // Input requests and latches that the window writes and the input update reads.
  int keyFullResetRequest = 0;
  int wheelResetRequest = 0;
  int numLockOn = 0;
  int keyReleaseLatches[5] = {};  // Enter, first Z/X key, Escape, Backspace, second Z/X key

  // ---- Frame driver: pacing, the clocks' ratios and remainders, modifier keys, cursor ----
  std::uint32_t pacingNow = 0;          // the last millisecond count read by the pacing
  std::uint32_t lastFrameBoundary = 0;  // when the previous frame ended its pacing
  int frameTimeRing[10] = {};           // measured frame times; 0 does not count
  int ringIndex = 0;
  int ringFull = 0;
  int cpuLoadLevel = 0;         // 0 none, 1 to 12 stretch each frame (menu and system save)
  int lastFrameLevel = -1;      // the level the ring was measured at; -1 while the level is 0
  int processPriority = 1;      // 1 "do not yield each frame" (the yield happens anyway here)
  int requestedWait = 0;        // ms to sleep at the end of this frame instead of the yield
  int textRerenderRequest = 0;  // a font changed: the next pacing asks for a text refresh
  int textRefreshRequest = 0;   // the next system step renders all message texts again
  int clockOverride = 0;  // > 0 fixed step for the next frame; < 0 frames both clocks stand still
  std::int32_t waitClockPrevious = 0;
  std::int32_t animClockPrevious = 0;
  int waitClockMultiplier = 0;  // ratio of this frame; both ratios are cleared after each frame
  int waitClockDivisor = 0;     // -1 stops the clock
  int animClockMultiplier = 0;
  int animClockDivisor = 0;
  int animClockLargestStep = 250;  // the most AnimClock may advance in one frame
  int waitRemainder = 0;
  int animRemainder = 0;
  int ctrlState = 0;  // 0 up, 1 pressed this frame, 2 held
  int shiftDown = 0;
  int cursorOutside = 0;      // 0 inside, 1 just left, 2 stays outside, 3 over another window
  int modalBoxFlags[2] = {};  // both 1 while the shell shows a modal box
  int systemCursorShown = 1;
  int clientX = 0;  // the cursor in client coordinates, this frame
  int clientY = 0;
  int gameMouseX = 0;  // the cursor in game-screen coordinates
  int gameMouseY = 0;
  int wheelUpCount = 0;  // notches the window procedure counted this frame
  int wheelDownCount = 0;

  // ---- Presentation: where the picture sits in the client area, what must be painted ----
  int pictureLeft = 0;  // inclusive client coordinates
  int pictureTop = 0;
  int pictureRight = -1;
  int pictureBottom = -1;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int pictureUnscaled = 0;      // 1 when the picture is shown at exactly the screen size
  int borderRepaintNeeded = 0;  // the picture does not cover the whole client area
  int menuBarCut = 0;           // rows of the picture hidden under a full-screen menu bar
  int fitMode = 0;  // full-screen layout: 0 1:1, 1 fit, 2 stretch, 3 fit height, 4 custom
  int customWidthPercent = 100;
  int customHeightPercent = 100;
  int offsetXPercent = 0;  // of the picture size
  int offsetYPercent = 0;
  int lastFit[5] = {0, 100, 100, 0, 0};           // fit mode and the four custom values last seen
  const std::uint8_t* presentedPixels = nullptr;  // the screen-sized picture that is painted
  int redrawDue = 0;    // 0 nothing, 1 the listed rectangles, 999 the whole picture
  int wholeRedraw = 1;  // invalidate the whole client area next time
  int shakeX = 0;       // screen offset of the picture in screen pixels
  int shakeY = 0;
  int zoom = 0;  // -255 to 255; 0 off
  int zoomCentreX = 0;
  int zoomCentreY = 0;
  int previousShakeX = 0;  // the values at the last redraw decision
  int previousShakeY = 0;
  int previousZoom = 0;
  int previousZoomCentreX = 0;
  int previousZoomCentreY = 0;
};

extern MainWindowState MainWindow;

}  // namespace sf
