#include "debugger/debug_window.h"

namespace sf {

DebugWindowHandle DebugWindowTable[kDebugWindowSlots] = {};

}  // namespace sf
