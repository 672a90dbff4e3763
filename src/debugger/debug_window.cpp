#include "debugger/debug_window.h"

namespace sf {

DebugWindowHandle DebugWindowTable[kDebugWindowSlots] = {};

int IsCursorOverDebugWindow() { return 0; }   // Stand-in: the debug windows
int IsDebugWindowActive() { return 0; }       // Stand-in: the debug windows
void ResetDebugWindowPlacements() {}          // Stand-in: the debug windows
void CloseAllDebugWindows() {}                // Stand-in: the debug windows
void RefreshDebugWindows(int) {}              // Stand-in: the debug windows
void ReopenDebugWindows() {}                  // Stand-in: the debug windows
int IsReadFlagInfoWindowOpen() { return 0; }  // Stand-in: the read-flag information window
void RebuildReadFlagInfo(int) {}              // Stand-in: the read-flag information window
void RefreshSaveHistoryWindow() {}            // Stand-in: the save-point history window

}  // namespace sf
