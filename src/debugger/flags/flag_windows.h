// The twenty flag windows: each lists the variables that "flag.ini" gives it, with their values
// and comments, and rewrites a value only when it changed.
#pragma once

#include "debugger/host/debug_window.h"

namespace sf {

// Flag windows 0 to 9 live in slots 1 to 10, windows 10 to 19 in slots 33 to 42; -1 for a slot
// that holds no flag window.
int FlagWindowSlot(int window);
int FlagWindowOfSlot(int slot);

// The opening of flag window n in its slot: title, columns and one row per entry of the window.
void InitFlagWindow(int slot, int window);
// Brings the value column of the open flag window n up to date.
void RefreshFlagWindow(int window);
// Every open flag window; full first forgets what each showed.
void RefreshAllFlagWindows(int full);

// The slot table's procedure of the twenty windows.
int FlagWindowProc(int slot, const DebugWindowEvent& event);

}  // namespace sf
