// What the debugger asks of the shell above it. Every member has a neutral answer until start-up
// installs the shell's own (InstallEngineHooks); a test may replace one.
#pragma once

#include "base/window_snap.h"

namespace sf {

// What the registry status dialog shows of the set-up information the shell read at start-up:
// the registry's values (folder texts "" when absent) and the five supported settings with where
// each came from (0 registry, 1 the player's own, 2 the configuration, 3 support.ini, other the
// built-in default).
constexpr int kDebugSetupSettings = 5;
struct DebugSetupReport {
  int read = 0;   // the set-up key was found
  int inUse = 0;  // its folders replace the program's own
  const char* savFolder = "";
  const char* datFolder = "";
  const char* bgmFolder = "";
  const char* koeFolder = "";
  const char* movFolder = "";
  const char* cdDrive = "";  // the drive index as text; "-1" none
  int datExist = 0, bgmExist = 0, koeExist = 0, movExist = 0;
  // CD audio fade, CD audio device type, movie play type, MMX, Direct3D.
  int values[kDebugSetupSettings] = {0, 0, 0, 1, 1};
  int sources[kDebugSetupSettings] = {-1, -1, -1, -1, -1};
};

// The drawing plug-in's state as the system information window shows it: loaded (tried in this
// run), its device made, and frames drawn through it now.
struct DebugD3dState {
  int loaded = 0;
  int created = 0;
  int drawing = 0;
};

// The game-screen mouse position, the last press and release of each button ([0] left, [1]
// right) and whether each is held this frame.
struct DebugMouseButtons {
  int mouseX = 0, mouseY = 0;
  int pressX[2] = {}, pressY[2] = {};
  int releaseX[2] = {}, releaseY[2] = {};
  int held[2] = {};
};

struct DebuggerShellHooks {
  // Restarts the game at the scene and entry with the title and an optional note.
  void (*restartFromSeen)(const char* title, int scene, int entry, const char* note);
  // The kept restart point (the command line's scene, later a second start's request), which F1
  // also uses: 1 and the point when one is kept.
  int (*keptRestartPoint)(int* scene, int* entry);
  void (*keepRestartPoint)(int valid, int scene, int entry);
  // The configured start scene.
  int (*startScene)();
  // 1 while the program shuts down.
  int (*shuttingDown)();
  // The menu chosen for the main window's bar (201, 202 or 203), 0 without a bar.
  int (*mainMenuId)();
  // The main window's rectangle on the screen, and moving it.
  WinRect (*mainWindowRect)();
  void (*moveMainWindow)(const WinRect& rect);
  // The Direct3D and MMX use settings (0 off, 1 on): reading them, and setting them in the
  // settings and the system save with their changed marks. MMX is written to the registry at
  // once (WriteMmxUseSetting); Direct3D at shutdown.
  int (*d3dUse)();
  void (*setD3dUse)(int use);
  int (*mmxUse)();
  void (*setMmxUse)(int use);
  // A full redraw of the game's picture.
  void (*fullRedraw)();
  // The set-up information (the neutral answer: none read, the built-in defaults).
  void (*setupReport)(DebugSetupReport* out);
  // The drawing plug-in's state (the neutral answer: nothing loaded).
  void (*d3dState)(DebugD3dState* out);
  // The mouse and its buttons (the neutral answer: all at 0, 0 and nothing held).
  void (*mouseButtons)(DebugMouseButtons* out);
  // Queues a menu command for the main window, carried out after the event in hand as if it had
  // been chosen from the menu bar.
  void (*postMenuCommand)(int id);
};
extern DebuggerShellHooks DebuggerShell;

// Puts every hook back to its neutral answer.
void ResetDebuggerShellHooks();

}  // namespace sf
