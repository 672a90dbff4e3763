// The game's mouse cursors.
#pragma once

namespace sf {

// Chooses the cursor shown over the main window: the system arrow while the cursor is away from
// the game picture or no game cursor is selected, else the current game cursor.
void HandleSetCursor();

}  // namespace sf
