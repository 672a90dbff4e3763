// The save-point history that debug mode keeps.
#pragma once

namespace sf {

// Allocates the history for the configured number of entries.
void AllocSaveHistory();
void FreeSaveHistory();

// Starts the game afresh at a scene and entry. Not built yet: a stand-in.
int StartSeenState(int scene, int entry);

}  // namespace sf
