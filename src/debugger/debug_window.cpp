#include "debugger/debug_window.h"

namespace sf {

DebugWindowHandle DebugWindowTable[kDebugWindowSlots] = {};

int IsCursorOverDebugWindow() { return 0; }  // Stand-in: the debug windows
int IsDebugWindowActive() { return 0; }      // Stand-in: the debug windows
void ResetDebugWindowPlacements() {}         // Stand-in: the debug windows
void CloseAllDebugWindows() {}               // Stand-in: the debug windows
void RefreshDebugWindows(int) {}             // Stand-in: the debug windows
void RefreshSaveHistoryWindow() {}           // Stand-in: the save-point history window

}  // namespace sf
