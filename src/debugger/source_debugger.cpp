#include "debugger/source_debugger.h"

namespace sf {

int ShowSourceDebuggerLine(int) { return 0; }  // Stand-in: the source debugger
int SourceDebuggerHolds() { return 0; }        // Stand-in: the source debugger
void RefreshFlagWindows() {}                   // Stand-in: the flag windows
void RefreshCallVarInfo(int) {}                // Stand-in: the call-variable window

}  // namespace sf
