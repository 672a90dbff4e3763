// The call stack window (slot 15): one row per call frame, written by the interpreter at every
// push, pop and cut of its stack rather than by a per-frame refresh.
#pragma once

#include "interpreter/flow/call_stack.h"

namespace sf {

// Writes one row of the open window; the current row shows the live K and L.
void SetCallStackRow(int row, const CallStackFrame& frame, bool isCurrent);
// Blanks a row after a pop.
void ClearCallStackRow(int row);
// Blanks the rows from depth on, writes the current row and selects it.
void RefreshCallStackFromDepth(int depth);
// Selects the row the interpreter wrote last, so the newest call stays in view.
void SelectCallStackRow(int row);
// Every row again from the live stack, the current row selected.
void RedrawCallStackWindow();
void InitCallStackWindow(int slot);
// The slot table's refresh: only the full refresh redraws the window.
void RefreshCallStackWindow(int slot, int full);

}  // namespace sf
