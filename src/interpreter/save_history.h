// The save-point history that debug mode keeps.
#pragma once

namespace sf {

// Allocates the history for the configured number of entries.
void AllocSaveHistory();
void FreeSaveHistory();

}  // namespace sf
