// What the interpreter asks of the shell above it: key resets, game control and the
// debugger's hold loop. Start-up installs the entries; an empty one does nothing.
#pragma once

#include <cstdint>

namespace sf {

struct InterpreterShellHooks {
  void (*requestKeyReset)();
  void (*returnToMenu)(const char* reason, int fade, int playSound);
  void (*returnToPrevSel)(int playSound, const char* reason);
  // Stops the interpreter and asks the shell to end the program.
  int (*quitGame)();
  // Runs nested frames while the source debugger holds the interpreter.
  void (*runDebugHoldLoop)();
  // Dispatches the window messages that wait.
  void (*pumpDebugMessages)();
  // The presented frame buffer's 32-bit pixels and size; null while there is none.
  const uint32_t* (*frameBuffer)(int* width, int* height);
  // Rebuilds the main window's title (the game's subtitle changed).
  void (*updateWindowTitle)();
  // The pacing of this frame sleeps ms instead of its usual wait.
  void (*requestFrameWait)(int ms);
  // Places the pointer at a game position (0 when placed).
  int (*setMousePos)(int x, int y);
  // Starts the call of the mouse-action area under the mouse; 1 when one was requested.
  int (*checkMouseActionAreas)();
  // Writes the system save; a saved game writes it with the other save files.
  void (*writeSystemSave)();
  // After a load: the window title and the scenario's mouse cursor (visibility, choice, clip) as
  // the restored state holds them.
  void (*applyRestoredShellState)();
  // The scenario's mouse cursor (visibility, choice, clip) as the live state holds them.
  void (*applyScenarioCursor)();
  // A special call keeps the cursor-area map aside (the live map empty) and puts it back.
  void (*saveCursorAreaForCall)();
  void (*restoreCursorAreaAfterCall)();
  // The cursor-area map of that name loaded into the empty live map (after a load: the restored
  // name again), and the live map freed.
  void (*reloadCursorArea)(const char* name);
  void (*freeCursorArea)();
  // The cursor area at a game position: -3 without a map, -1 outside it.
  int (*cursorAreaAt)(int x, int y);
  // The mouse cursor's rest time, after which it hides itself, starts again.
  void (*restartCursorIdleTime)();
  // The game system's release and initialisation around a load or a scene start.
  void (*releaseGameSystem)(int freeWorkBank);
  void (*initGameSystem)(int createWorkBank, int keepCursorAndReason);
  // The presentation's shake and zoom offsets back to 0 (before a load).
  void (*resetPresentationOffsets)();
  // The scenario's mouse cursor: its visibility, its choice and its confinement.
  void (*setCursorVisible)(int visible);
  void (*selectMouseCursor)(int n, int force);
  void (*setCursorClipRect)(int x1, int y1, int x2, int y2);
  void (*clearCursorClipRect)();
  // The wheel: the first notch's direction since the last reset (-1 away from the player, 1
  // toward, 0 none) and the notches counted since, -10 to 10.
  int (*wheelDirection)();
  int (*wheelCount)();
  // The 32-bit identifier of this machine, as the screen settings store it.
  int (*computeMachineId)();
  // The window modes: the settings' code of a mode (0, 2 to 5 as they are, 1 for the others), the
  // code of the mode now, the scaled mode that fits the desktop for a wanted code minus 1, and a
  // mode requested for the next frame.
  int (*normalizeWindowModeCode)(int mode);
  int (*getWindowModeCode)();
  int (*fitWindowScale)(int wantedModeMinus1);
  void (*setWindowMode)(int mode, int allowDisplayChange);
  // The process priority switch of the screen settings (1: do not yield each frame).
  int (*processPriority)();
  void (*chooseProcessPriority)(int priority);
};
extern InterpreterShellHooks InterpreterShell;

void RequestKeyResetFromInterpreter();
void UpdateWindowTitleFromInterpreter();
void RequestFrameWaitFromInterpreter(int ms);
// Places the pointer through the hook; 1 (not placed) without one.
int SetMousePosFromInterpreter(int x, int y);
int CheckMouseActionAreasFromInterpreter();
void SetCursorVisibleFromInterpreter(int visible);
void SelectMouseCursorFromInterpreter(int n, int force);
void SetCursorClipRectFromInterpreter(int x1, int y1, int x2, int y2);
void ClearCursorClipRectFromInterpreter();
// 0 without the hooks.
int WheelDirectionFromInterpreter();
int WheelCountFromInterpreter();
// Makes the bank screen-sized and copies the presented frame buffer into it; false (and the bank
// untouched) while there is no frame buffer.
bool CopyFrameBufferToBank(int bank);

}  // namespace sf
