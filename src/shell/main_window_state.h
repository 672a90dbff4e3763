// MainWindowState: the shell's globals, shared by the start-up, the window, the frame driver and
// the presentation. Each part of the shell keeps its members in a block of its own.
#pragma once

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
  // The screen size the early read of the configuration chose; the frame buffer is made at
  // this size. (The program name is ProgramName of base/sjis_string.h.)
  int preReadScreenWidth = 640;
  int preReadScreenHeight = 480;
  int screenSizeMode = 0;               // "#SCREENSIZE_MOD=" as the early read gave it
  int direct3dWanted = 0;               // the drawing plug-in is asked for and present
  char windowIconPath[kPathSize] = {};  // the first "*.ico" of the data folder, or ""
  int fullScreenStyleOn = 0;            // 0 at creation
  int mainMenuId = 0;                   // kMainMenuId once the window class is made
  int mainWindowExists = 0;             // the window was created
  int running = 0;                      // frames run only while 1
  int shutdownDone = 0;                 // set by the ordered shutdown
};

extern MainWindowState MainWindow;

}  // namespace sf
