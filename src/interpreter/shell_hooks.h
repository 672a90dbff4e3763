// What the interpreter asks of the shell above it: key resets, game control and the
// debugger's hold loop. Start-up installs the entries; an empty one does nothing.
#pragma once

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
};
extern InterpreterShellHooks InterpreterShell;

void RequestKeyResetFromInterpreter();

}  // namespace sf
