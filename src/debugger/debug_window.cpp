#include "debugger/debug_window.h"

namespace sf {

DebugWindowHandle DebugWindowTable[kDebugWindowSlots] = {};
int ReadFlagStatusShownScene = -1;

int IsCursorOverDebugWindow() { return 0; }  // Stand-in: the debug windows
int IsDebugWindowActive() { return 0; }      // Stand-in: the debug windows
void ResetDebugWindowPlacements() {}         // Stand-in: the debug windows
void CloseAllDebugWindows() {}               // Stand-in: the debug windows
void RefreshDebugWindows(int) {}             // Stand-in: the debug windows
void ReopenDebugWindows() {}                 // Stand-in: the debug windows
int IsReadFlagInfoWindowOpen() {
  return DebugWindowTable[kDebugWindowSlotReadFlagInfo] != 0 ? 1 : 0;
}
void RebuildReadFlagInfo(int) {}                    // Stand-in: the read-flag information window
void ShowReadFlagInfoPosition(int, int, int) {}     // Stand-in: the read-flag information window
void SetReadFlagInfoPosition(int, int, int) {}      // Stand-in: the read-flag information window
void RefreshSaveHistoryWindow() {}                  // Stand-in: the save-point history window
int IsDebugWindowSlotActive(int) { return 0; }      // Stand-in: the debug windows
void OpenDebugWindow(int) {}                        // Stand-in: the debug windows
void CloseDebugWindow(int) {}                       // Stand-in: the debug windows
int DebugKeyInputOff() { return 0; }                // Stand-in: the debug command module
void ShowFlagStatusDialog() {}                      // Stand-in: the flag status dialog
void ShowReadFlagStatusDialog() {}                  // Stand-in: the read-flag status dialog
void OpenSceneSourceInEditor(int, int) {}           // Stand-in: the editor launch
void RunProgramOnFile(const char*, const char*) {}  // Stand-in: the editor launch

}  // namespace sf
