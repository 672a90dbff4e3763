#include "debugger/source_debugger.h"

namespace sf {

SourceDebuggerStateRecord SourceDebuggerState = {};

int ShowSourceDebuggerLine(int) { return 0; }  // Stand-in: the source debugger
int SourceDebuggerHolds() { return SourceDebuggerState.hold; }
// Stand-in: the source debugger's break fills it; until then it only ends a hold.
void ToggleSourceDebuggerBreak() { SourceDebuggerState.hold = 0; }
void RefreshFlagWindows() {}     // Stand-in: the flag windows
void RefreshCallVarInfo(int) {}  // Stand-in: the call-variable window

}  // namespace sf
