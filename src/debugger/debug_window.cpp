#include "debugger/debug_window.h"

namespace sf {

DebugWindowHandle DebugWindowTable[kDebugWindowSlots] = {};

int IsCursorOverDebugWindow() { return 0; }
int IsDebugWindowActive() { return 0; }
void ResetDebugWindowPlacements() {}
void CloseAllDebugWindows() {}

}  // namespace sf
