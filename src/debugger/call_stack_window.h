// The debugger's call-stack window: one row per call frame. Not built yet.
#pragma once

#include "interpreter/flow/call_stack.h"

namespace sf {

// Writes one row of the window; the current row shows the live K and L.
void SetCallStackRow(int row, const CallStackFrame& frame, bool isCurrent);
// Blanks a row after a pop.
void ClearCallStackRow(int row);
// Blanks the rows from depth on, writes the current row and selects it.
void RefreshCallStackFromDepth(int depth);

}  // namespace sf
