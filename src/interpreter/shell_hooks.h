// What the interpreter asks of the shell above it: key resets, game control and the
// debugger's hold loop. Start-up installs the entries; an empty one does nothing.
#pragma once

#include <cstdint>

namespace sf {

struct InterpreterShellHooks {
  void (*requestKeyReset)();
  int (*returnToMenu)(const char* reason, int scene, int entry);
  int (*returnToPrevSel)(int mode, const char* reason);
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
  // The key input records: held this frame, and the pressed and released edges of this frame.
  int (*keyHeld)(int record);
  int (*keyPressed)(int record);
  int (*keyReleased)(int record);
  // The pointer in game-screen coordinates, and placing it at a game position (0 when placed).
  void (*gameMousePos)(int* x, int* y);
  int (*setMousePos)(int x, int y);
  // Starts the call of the mouse-action area under the mouse; 1 when one was requested.
  int (*checkMouseActionAreas)();
  // The player's save/load confirmation option of the system save: non-zero asks before a save.
  int (*saveLoadConfirm)();
  // Writes the system save; a saved game writes it with the other save files.
  void (*writeSystemSave)();
  // After a load: the window title and the scenario's mouse cursor (visibility, choice, clip) as
  // the restored state holds them.
  void (*applyRestoredShellState)();
  // After a load: the cursor-area map of the restored name loaded again.
  void (*reloadCursorArea)(const char* name);
  // The game system's release and initialisation around a load or a scene start.
  void (*releaseGameSystem)(int freeWorkBank);
  void (*initGameSystem)(int createWorkBank, int keepCursorAndReason);
  // The presentation's shake and zoom offsets back to 0 (before a load).
  void (*resetPresentationOffsets)();
  // Copies an image bank over the presented screen, so that the picture stays during a reset.
  void (*drawBankToScreen)(int bank);
};
extern InterpreterShellHooks InterpreterShell;

// The key input records the interpreter reads.
enum KeyRecordNumber : int {
  kKeyRecordUp = 0,
  kKeyRecordRight = 1,
  kKeyRecordDown = 2,
  kKeyRecordLeft = 3,
  kKeyRecordCancel = 4,  // Escape, Backspace, a Z/X key, the right button
  kKeyRecordDecide = 5,  // Enter, a Z/X key, the left button
};

void RequestKeyResetFromInterpreter();
void UpdateWindowTitleFromInterpreter();
void RequestFrameWaitFromInterpreter(int ms);
// The key records and the pointer through the hooks; 0 (and the pointer at 0, 0) without them.
int KeyHeld(int record);
int KeyPressed(int record);
int KeyReleased(int record);
void GameMousePos(int* x, int* y);
int SetMousePosFromInterpreter(int x, int y);
int CheckMouseActionAreasFromInterpreter();
// Makes the bank screen-sized and copies the presented frame buffer into it; false (and the bank
// untouched) while there is no frame buffer.
bool CopyFrameBufferToBank(int bank);

}  // namespace sf
