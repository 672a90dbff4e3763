// The read-flag windows: the information window (slot 46), which lists the scenes with read flags
// and the flags of one of them and follows the read markers the text passes, and the status
// dialog (313, OpenReadFlagStatus in debug_dialogs.h), where the developer changes them. The
// interpreter's reports and the rebuild are declared with the framework (debug_window.h).
#pragma once

#include "debugger/host/debug_window.h"

namespace sf {

int ReadFlagInfoWindowProc(int slot, const DebugWindowEvent& event);
// The slot's clean-up: its scene list is freed.
void CloseReadFlagInfoWindow(int slot);

}  // namespace sf
