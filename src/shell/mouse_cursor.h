// The game's mouse cursors.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the game cursors land.
// Chooses the cursor shown over the main window: the system arrow while the cursor is away from
// the game picture or no game cursor is selected, else the current game cursor.
void HandleSetCursor();

// Frees the cursor to move anywhere (the clip rectangle of the game is dropped).
void ReleaseCursorClip();
// No current or shown game cursor, the animation at its start.
void ResetMouseCursorState();
void ClearMouseCursorIcons();
void LoadMouseCursors();
void FreeMouseCursorIcons();
// The scenario's cursor state as the save state keeps it: the wanted visibility, the chosen game
// cursor (force: select it again even when it is current) and the clip rectangle.
void SetCursorVisible(int visible);
void SelectMouseCursor(int n, int force);
void ApplyCursorClip();
// Loads the named cursor-area map into the empty live map.
void LoadCursorArea(const char* name);

}  // namespace sf
