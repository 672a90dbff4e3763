// The name-entry dialog: up to 16 names edited at once, each row with its label, its current name
// and its initial value. Not built yet: the dialog itself stands in and leaves every name as it
// was given.
#pragma once

namespace sf {

constexpr int kNameEntryRows = 16;

// Row's label, current name (also its edited name) and initial value, each cut to 32 bytes on a
// character boundary; rows outside 0..15 are ignored.
void NameEntryDlgSetEntry(int row, const char* name, const char* label, const char* initial);
// Runs the dialog modally over count rows; the player may type maxChars double-byte characters.
void NameEntryDlgShow(int count, int maxChars);
// The edited name of the row after the dialog; "" outside 0..15.
const char* NameEntryDlgGetResult(int row);

}  // namespace sf
