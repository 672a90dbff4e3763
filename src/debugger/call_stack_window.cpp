#include "debugger/call_stack_window.h"

namespace sf {

// Stand-in: the call-stack debug window fills it.
void SetCallStackRow(int, const CallStackFrame&, bool) {}
// Stand-in: the call-stack debug window fills it.
void ClearCallStackRow(int) {}
// Stand-in: the call-stack debug window fills it.
void RefreshCallStackFromDepth(int) {}

}  // namespace sf
