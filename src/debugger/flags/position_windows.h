// Where the game is and where it could go back to: the execution position (slot 12), the
// save-point history that debug mode keeps (slot 47), from which a double click loads an entry,
// and the save message a save made now would carry (slot 50, template 354).
#pragma once

#include "debugger/host/debug_window.h"

namespace sf {

void InitExecPosition(int slot);
void RefreshExecPosition(int full);

// The history as it now stands, when its window is open; keepSelection 1 (after an entry was
// added) keeps the selection on its entry while a full ring moves its entries up.
void RefreshSavePointHistory(int keepSelection);
// Loads the entry of the row through restore point 99998, marking it loaded last.
void LoadFromSavePointHistory(int row);
int SaveHistoryWindowProc(int slot, const DebugWindowEvent& event);

int SaveMessageWindowProc(int slot, const DebugWindowEvent& event);
void RefreshSaveMessageInfo(int full);

}  // namespace sf
