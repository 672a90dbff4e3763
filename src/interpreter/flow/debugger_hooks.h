// What the running game tells the debugger above it and asks of it: the lines and steps it takes,
// the windows to refresh, the call stack's rows, the timers and counters the scenario touches,
// the read markers it passes, the capture's frames and the debug command module's dialogs.
// Start-up installs the entries (InstallInterpreterDebuggerHooks of the shell); an empty one does
// nothing or gives its neutral answer. Beside them, the plain flags the two share.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/debug_window_event.h"
#include "interpreter/flow/call_stack.h"

namespace sf {

struct InterpreterDebuggerHooks {
  // The source debugger shows the current line when Break or Auto trace asks for it: 0 from the
  // per-line hook, which alone may hold the game (SourceDebuggerHold), 1 where only the view is
  // brought up to date. 1 when a line was shown.
  int (*showSourceDebuggerLine)(int fromUserInterface);
  // After each step: the call window's variables and the flag windows' changed values.
  void (*refreshCallVarInfo)(int mode);
  void (*refreshAllFlagWindows)(int full);
  // Every open debug window (after a call returned or a save point was taken); full also every
  // cell.
  void (*refreshDebugWindows)(int full);
  // An entry was added to the save-point history.
  void (*refreshSavePointHistory)(int keepSelection);
  // The call stack window follows every push, pop and cut of the stack.
  void (*setCallStackRow)(int row, const CallStackFrame& frame, bool isCurrent);
  void (*clearCallStackRow)(int row);
  void (*refreshCallStackFromDepth)(int depth);
  void (*selectCallStackRow)(int row);
  // A timer of set A / set B was used, a counter of set A / set B changed (n, or -1 for the set).
  void (*noteCountInfoUse)(int n);
  void (*noteExCountInfoUse)(int n);
  void (*noteFrameInfoChange)(int n);
  void (*noteExFrameInfoChange)(int n);
  // The banks H, I and J changed size: the flag windows write their entries again.
  void (*markFlagIniAllocBanksDirty)();
  // A read marker passed in debug mode: one that set its flag (show), one already set (set).
  void (*showReadFlagInfoPosition)(int scene, int flag, int keepSelection);
  void (*setReadFlagInfoPosition)(int scene, int flag, int keepSelection);
  // After each frame's render in debug mode while the capture runs.
  void (*captureFrame)();
  // Runs a modal debug dialog of the template; its result, -1 when it cannot be shown.
  int (*runDebugDialog)(int templateId, DebugDialogProc proc);
};
extern InterpreterDebuggerHooks InterpreterDebugger;

// Calls an entry when it is installed; any answer is dropped.
template <typename Result, typename... Params>
void TellDebugger(Result (*entry)(Params...), std::type_identity_t<Params>... args) {
  if (entry != nullptr) entry(args...);
}
// The source debugger's line through its entry; 0 (no line shown) without it.
int ShowSourceDebuggerLineFromInterpreter(int fromUserInterface);

// The source debugger's hold: the game step is skipped while it is 1. Set by the source debugger,
// released by it and by the shell's hold loop.
extern int SourceDebuggerHold;
// The scene the read-flag status dialog shows (-1 none); the dialog writes it.
extern int ReadFlagStatusShownScene;

// The capture's run (not saved), written by the capture window. The settings are the system
// save's captureSettings.
struct CaptureStateRecord {
  int running = 0;              // read by the interpreter, the renderer and the sound effects
  int nextNumber = 0;           // the number of the next file
  std::uint32_t startTime = 0;  // real time at the start
  std::int32_t startClock = 0;  // AnimClock at the start
  int dueTime = 0;              // game ms since the start at which the next image is due
  int remainder = 0;            // the step remainders gathered, below the images per second
  int step = 0;                 // 1000 / images per second
  int stepRemainder = 0;        // 1000 mod images per second
  int initialised = 0;          // 0 while the window fills its controls
  int writeFailed = 0;          // a write of this run failed and was reported
};
extern CaptureStateRecord CaptureState;
// While a capture runs, timed waits last at least this long (ms); the capture sets it.
extern int MinTimeWait;
// Set by the capture when it starts during a message key wait: the message goes on once.
extern int MsgKeyWaitRelease;
// Set by the state step for the frame: 0 when the frame was not rendered for the capture.
extern int DebugCaptureFrameFlag;

}  // namespace sf
