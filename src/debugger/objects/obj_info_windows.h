// The object information windows: the object window (slot 23) lists every object side in use, the
// child window (slot 45, opened from the object window) the children of the parent chosen there.
// A row is written again only when its record changed in the frame, as the objects' watch counts;
// an object out of use leaves the list two seconds later. The row selected in either window is
// the debugger's object selection, which the frame outlines on the game screen.
#pragma once

#include <cstdint>

#include "debugger/host/debug_window.h"

namespace sf {

// The selected row's object, side and child (-1 an object's row); all -1 when none.
struct DebugObjectSelectionRecord {
  int object;
  int side;
  int child;
};
extern DebugObjectSelectionRecord DebugObjectSelection;

// One list row: what it shows and what was last written into it.
struct ObjInfoRow {
  int object;
  int side;
  int child;  // -1 an object side's row
  int lastObject;
  int lastSide;
  int lastChild;
};

// Per object side (object x 2 + side) or child side: the watch's change counter when the row was
// last looked at, and how long the record has been out of use.
struct ObjInfoRowState {
  std::uint32_t shown;
  std::int32_t unused;       // 0 in use, 1 unused under two seconds, 2 unused longer
  std::int32_t unusedSince;  // WaitClock when it became 1
};

int ObjInfoWindowProc(int slot, const DebugWindowEvent& event);
int ChildInfoWindowProc(int slot, const DebugWindowEvent& event);
// The slots' refreshes and slot 23's clean-up, as the slot table calls them.
void RefreshObjInfoWindow(int slot, int full);
void RefreshChildInfoWindow(int slot, int full);
void CloseObjInfoWindow(int slot);

// The object window's rows from the objects' use and the side filter; a changed row count
// forgets the list's selection.
void BuildObjInfoRows();
void BuildChildInfoRows();
// The list grows or shrinks at its end.
void ResizeObjInfoRows(int newCount, int oldCount, int slot);
// The next refresh writes every row; objects out of use leave at the next build.
void ResetObjInfoTracking();
void ResetChildInfoTracking();
// Writes the rows whose record changed, whose entry changed, or all with force. Entries naming
// an object or child outside 0..count - 1 or a side above 1 are skipped.
void RefreshObjInfoRows(int slot, ObjInfoRow* rows, ObjInfoRowState* states,
                        const std::uint32_t (*changes)[2], int rowCount, int force, int count);
void RefreshChildInfoRows(int full);
void SetObjInfoFilter(int filter, int clearSelection, int refresh);
// After the chosen column set changed or the column dialog closed.
void ApplyObjColumnSet();
// The parent of the child window: the object and side last written into the object window's
// row (-1: none).
void SelectObjInfoParent(int row);
void SetChildInfoCaption();
void OpenChildInfoWindow();
void CloseChildInfoWindow();

// Each debug frame after the objects were updated: the selection from the two lists, the child
// window's winning.
void UpdateDebugObjectSelection();
// The objects' hooks: the parent whose children the watch compares while the child window is
// open, and the selection while it is to be outlined.
int WatchedObjChildParent(int* object, int* side);
int OutlinedDebugObjectSelection(int* object, int* child);

}  // namespace sf
