// Save files and the save-header cache.
#pragma once

namespace sf {

// Empties the 257 entries of the save-header cache.
void ClearSaveHeaderCache();

}  // namespace sf
