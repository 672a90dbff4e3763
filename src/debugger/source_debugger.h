// The source debugger and the flag windows as the bytecode loop sees them. Not built yet: every
// function here is a stand-in.
#pragma once

namespace sf {

// The per-line hook: shows the line and holds the interpreter at a break. Not 0 when waiting
// window messages should be dispatched.
int ShowSourceDebuggerLine(int fromUserInterface);
// 1 while the source debugger holds the interpreter.
int SourceDebuggerHolds();
// Refreshes the open flag windows.
void RefreshFlagWindows();
void RefreshCallVarInfo(int mode);

}  // namespace sf
