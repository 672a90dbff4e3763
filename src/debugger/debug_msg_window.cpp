#include "debugger/debug_msg_window.h"

namespace sf {

// The window cannot be opened yet, so there is no row to add.
void DebugMsgWindowAddRow(const char*, const char*, const char*) {}

}  // namespace sf
