#include "debugger/debug_msg_window.h"

namespace sf {

// Stand-in: the debug message window.
void DebugMsgWindowAddRow(const char*, const char*, const char*) {}

}  // namespace sf
