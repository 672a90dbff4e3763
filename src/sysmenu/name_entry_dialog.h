// The name-entry dialog: up to 16 names edited at once, each row with its label, its current name
// and its default, over rows sized to the labels and the longest name allowed.
#pragma once

#include "interpreter/flow/sys_menu_hooks.h"

namespace sf {

// Row's label, current name (also its edited name) and default name, each cut to 32 bytes on a
// character boundary; rows outside 0..15 are ignored.
void NameEntryDlgSetEntry(int row, const char* name, const char* label, const char* initial);
// Runs dialog 338 modally over count rows, the input method open meanwhile; the player may type
// maxChars full-width characters. Only OK ends it; the edited names are then in the table.
void NameEntryDlgShow(int count, int maxChars);
// The edited name of the row after the dialog; "" outside 0..15.
const char* NameEntryDlgGetResult(int row);

}  // namespace sf
