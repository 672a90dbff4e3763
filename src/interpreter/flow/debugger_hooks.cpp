/*
 * Defines the entry table and plain flags through which interpreter and debugger meet, all
 * starting empty or idle.
 */
#include "interpreter/flow/debugger_hooks.h"

namespace sf {

InterpreterDebuggerHooks InterpreterDebugger = {};

int SourceDebuggerHold = 0;
int ReadFlagStatusShownScene = -1;
CaptureStateRecord CaptureState;
int MinTimeWait = 0;
int MsgKeyWaitRelease = 0;
int DebugCaptureFrameFlag = 0;

// Stands beside TellDebugger because that template drops the entry's answer, which callers here
// get back.
int ShowSourceDebuggerLineFromInterpreter(int fromUserInterface) {
  return InterpreterDebugger.showSourceDebuggerLine != nullptr
             ? InterpreterDebugger.showSourceDebuggerLine(fromUserInterface)
             : 0;
}

}  // namespace sf
