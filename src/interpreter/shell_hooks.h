// What the interpreter asks of the shell above it: key resets, game control and the
// debugger's hold loop. Start-up installs the entries; an empty one does nothing.
#pragma once

#include <cstdint>

namespace sf {

struct InterpreterShellHooks {
  void (*requestKeyReset)();
  // Whether the decide input's released latch is set.
  int (*decideLatched)();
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
};
extern InterpreterShellHooks InterpreterShell;

void RequestKeyResetFromInterpreter();
void UpdateWindowTitleFromInterpreter();
void RequestFrameWaitFromInterpreter(int ms);
// Makes the bank screen-sized and copies the presented frame buffer into it; false (and the bank
// untouched) while there is no frame buffer.
bool CopyFrameBufferToBank(int bank);

}  // namespace sf
