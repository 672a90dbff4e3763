// The debug window framework: up to 52 modeless debug windows by slot in the debug window host,
// their table of handles, their places kept in the system save, F9's hiding, the refresh of every
// frame and the snapping of dragged windows.
#pragma once

#include <cstdint>

#include "base/debug_window_event.h"
#include "base/dialog_utils.h"
#include "base/system_save_record.h"
#include "interpreter/flow/debugger_hooks.h"

namespace sf {

// Opaque identity of an open debug window; 0 marks a closed slot.
using DebugWindowHandle = std::uintptr_t;

constexpr int kDebugWindowSlots = 64;
constexpr int kDebugWindowSlotMessages = 11;      // the debug message window
constexpr int kDebugWindowSlotObjects = 23;       // the object information window
constexpr int kDebugWindowSlotSource = 31;        // the source debugger
constexpr int kDebugWindowSlotObjChildren = 45;   // opened only from the object window
constexpr int kDebugWindowSlotReadFlagInfo = 46;  // the read-flag information window
constexpr int kDebugWindowSlotMsgWinInfo = 48;    // stores its own columns
constexpr int kDebugWindowLastCreated = 51;       // slots 52 to 63 hold no window
// The list most debug windows show, and the read-flag window's second list.
constexpr int kDebugListId = 20274;
constexpr int kDebugSecondListId = 20275;

// The open debug windows by slot. Other subsystems read an entry to see whether its window is
// open before they push an update into it.
extern DebugWindowHandle DebugWindowTable[kDebugWindowSlots];

// A debug window's procedure: it hears kInitDialog first and passes what it does not take to
// DebugWindowMessage, returning what that returns.
using DebugWindowProc = int (*)(int slot, const DebugWindowEvent& event);

// One slot: its title, template, menu command (0 none), procedure (null while its window is not
// built: the slot creates nothing), refresh (full or changed cells only) and close step.
struct DebugWindowSlotEntry {
  const char* title;
  int templateId;
  int menuCommand;
  DebugWindowProc proc;
  void (*refresh)(int slot, int full);
  void (*closeStep)(int slot);
};
// The 64 slots. The windows' own units fill their procedures, refreshes and close steps.
extern DebugWindowSlotEntry DebugWindowSlot[kDebugWindowSlots];

// The placements, the hidden state and the extra record are the system save's.
DebugWindowPlacement& DebugPlacementOf(int slot);
// Each slot's window rectangle (host coordinates) right after it was created and centred.
extern WinRect DebugWindowInitialRect[kDebugWindowSlots];
// Binds list 20274 of each slot's window to the client area.
extern ControlAnchor DebugWindowAnchor[kDebugWindowSlots];

// First step of every window's kInitDialog: the slot's table entry, the caption (when given),
// the window centred in the host and shown, its initial rectangle and its list's anchor. Then
// the stored rectangle, when one is stored.
void RegisterDebugWindow(const char* caption, int slot, DebugWindowHandle window);
// After the window filled its list: the stored selection and top row, when stored.
void RestoreDebugListPosition(int slot);
// Selects the row alone and asks for the top row, each only when the list has it.
void SetDebugListPosition(int slot, int selected, int top);
// A stored column width made usable: 5 or less becomes 6, above 1599 (unsigned) 100.
int ClampColumnWidth(int width);
// Columns of a list from the titles: the stored widths when the placement holds them, else the
// default widths, copied into it.
void SetUpDebugListColumns(int slot, int control, DebugWindowPlacement& placement, int count,
                           const char* const* titles, const int* defaultWidths);
// List 20274 of the slot's window: full-row selection, grid lines when asked, and its columns.
void SetUpDebugWindowList(int slot, int count, const char* const* titles, const int* defaultWidths,
                          int gridLines);
// The common handling of every debug window's messages; returns the dialog result.
int DebugWindowMessage(int slot, const DebugWindowEvent& event);

// Closes an open window, creates a closed one; opening while the windows are hidden brings them
// all back.
void ToggleDebugWindow(int slot);
// Closes one window with its clean-up, its placement stored with reopenFlag.
void CloseDebugWindow(int slot, int reopenFlag);
// Every open window, each stored with reopen flag 1; the hidden state is the callers'.
void CloseAllDebugWindows();
// Opens every closed window whose placement asks to be reopened; the focus goes to the game.
void ReopenDebugWindows();
// F9: hides the open windows, or brings them back.
void ToggleDebugWindowsHidden();
void SaveDebugWindowPlacement(int slot, int reopenFlag);
void SaveAllDebugWindowPlacements();
// Forgets every placement, clears the hidden state and the table, and the stored marks of the
// four modal debug dialogs' places.
void ResetDebugWindowPlacements();
// Refreshes every open window that the frame refreshes; full also the graphics and call-stack
// windows and every cell.
void RefreshDebugWindows(int full);
// The refresh while the source debugger holds the interpreter: the object windows compare their
// snapshots around it.
void RefreshDebugWindowsKeepObjects();
int IsDebugWindowOpen(int slot);
// 1 when the cursor lies inside an open debug window, edges included.
int IsCursorOverDebugWindow();
// 1 when an open debug window is the focused window.
int IsDebugWindowActive();
int IsDebugWindowSlotActive(int slot);
// The snap table: the work area, the main window and the open debug windows (screen
// coordinates), each but the excluded window (0 excludes the main window).
void CollectDebugSnapRects(DebugWindowHandle excluded);
// The main window dragged to rect (screen coordinates) snaps to the debug windows.
void SnapMainWindowToDebugWindows(WinRect* rect);
// The system save read from a file: debugger fields out of range take their defaults.
void SanitizeDebuggerSystemSave(SystemSaveRecord& save);

// The read-flag information window (debugger/read_flag_windows.cpp): whether it is open, and its
// rows written again from the flags, selections and scroll positions kept (forgetPosition 1 also
// forgets the last read position, as a new game's start does).
int IsReadFlagInfoWindowOpen();
void RebuildReadFlagInfo(int forgetPosition);
// In debug mode the read-flag window follows the read markers the text passes: one that set its
// clear flag (Show) and one whose flag was set already (Set); keepSelection 1 for an entry
// marker keeps the window's selection where it is.
void ShowReadFlagInfoPosition(int scene, int flag, int keepSelection);
void SetReadFlagInfoPosition(int scene, int flag, int keepSelection);

}  // namespace sf
