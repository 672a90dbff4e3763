// Save files and the save-header cache.
#pragma once

namespace sf {

// Empties the 257 entries of the save-header cache.
void ClearSaveHeaderCache();

// Loads the game of a save slot. Not built yet: a stand-in.
int LoadSaveSlotState(int slot, int checkOnly, int confirm, int fromChoice);

}  // namespace sf
