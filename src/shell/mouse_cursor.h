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
// The scenario's confinement: the rectangle (all four -1: the whole game screen) stored in the
// save state and applied, or none.
void SetCursorClipRect(int x1, int y1, int x2, int y2);
void ClearCursorClipRect();
// 1 when game cursor n (0..63) is loaded.
int IsMouseCursorLoaded(int n);
// The cursor's rest time, after which it hides itself in auto mode, starts again.
void RestartCursorIdleTime();
// 2 when cursor n has no name, 1 when its image exists, 0 with the name copied to nameOut.
int CheckMouseCursorFile(int n, char* nameOut);
// The 64 cursor draw images (the prepared pictures the cursor is drawn from): emptied at the
// game's start, their blocks freed at its release.
void ClearCursorDrawImages();
void FreeCursorDrawImages();
// The two records of the cursor drawn into captured frames (CursorDraw of the render) back to
// their start: zoom 1000, alpha 255, no clip, shown, and no image until PrepareCursorDraw.
void ResetCursorDrawRecords();
// Before a frame that draws the cursor into the picture: the current cursor's draw image made
// when missing, and CursorDraw pointed at it with the animation frame, the mouse position and
// the system cursor's visibility.
void PrepareCursorDraw();
// Per frame: the cursor confinement applied again or released; the cursor shown over the window
// chosen; the system cursor's visibility made what the game wants; the selected game cursor's
// frame animation stepped and its frame shown.
void RefreshCursorClip();
void UpdateMouseCursorChoice();
void UpdateCursorVisibility();
void StepMouseCursorAnim();

}  // namespace sf
