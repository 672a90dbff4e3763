// The debug window framework: the table of open debug windows.
#pragma once

#include <cstdint>

namespace sf {

// Opaque identity of an open debug window; 0 marks a closed slot.
using DebugWindowHandle = std::uintptr_t;

constexpr int kDebugWindowSlots = 64;
constexpr int kDebugWindowSlotMessages = 11;      // the debug message window
constexpr int kDebugWindowSlotSource = 31;        // the source debugger
constexpr int kDebugWindowSlotReadFlagInfo = 46;  // the read-flag information window

// The open debug windows by slot. Other subsystems read an entry to see whether its window is
// open before they push an update into it.
extern DebugWindowHandle DebugWindowTable[kDebugWindowSlots];

// Not built yet: these keep their callers correct until the debug windows land.
// 1 when the cursor lies inside an open debug window.
int IsCursorOverDebugWindow();
// 1 when an open debug window is the active window.
int IsDebugWindowActive();

// Forgets where the debug windows were placed.
void ResetDebugWindowPlacements();
void CloseAllDebugWindows();
// Refreshes every open debug window; full also the graphics and call-stack windows.
void RefreshDebugWindows(int full);
// The debug windows whose placement has the reopen flag set are opened again.
void ReopenDebugWindows();
// The read-flag information window: whether it is open, and its lists rebuilt (forgetPosition 1
// starts them at the top).
int IsReadFlagInfoWindowOpen();
void RebuildReadFlagInfo(int forgetPosition);
// In debug mode the read-flag window follows the read markers the text passes: one that set its
// clear flag (Show) and one whose flag was set already (Set); keepSelection 1 for an entry
// marker keeps the window's selection where it is.
void ShowReadFlagInfoPosition(int scene, int flag, int keepSelection);
void SetReadFlagInfoPosition(int scene, int flag, int keepSelection);
// Shows the save-point history as it now stands when its window is open.
void RefreshSaveHistoryWindow();
// 1 when the open debug window of the slot is the active window.
int IsDebugWindowSlotActive(int slot);
// Opens the slot's window modeless (re-ordering the debug windows when they keep the focus off),
// or stores its placement and closes it.
void OpenDebugWindow(int slot);
void CloseDebugWindow(int slot);
// The debug commands' key-input-off value: 0 or 2 lets the debug clock keys work, only 0 the hot
// keys.
int DebugKeyInputOff();
// The modal flag status and read-flag status dialogs, and the scene the read-flag status dialog
// shows (-1 none).
void ShowFlagStatusDialog();
void ShowReadFlagStatusDialog();
extern int ReadFlagStatusShownScene;
// Opens the scene's source at the line in the developer's editor.
void OpenSceneSourceInEditor(int scene, int line);
// Starts the developer's program on the file.
void RunProgramOnFile(const char* program, const char* file);

}  // namespace sf
