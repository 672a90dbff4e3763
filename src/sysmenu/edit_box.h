// The scenario's text input boxes.
#pragma once

namespace sf {

constexpr int kEditBoxCount = 16;

// Not built yet: these keep their callers correct until the text input boxes land.
// 1 when the cursor lies over any of the text input boxes.
int EditBoxIsCursorOver();
// 1 when one of the text input boxes has the keyboard focus.
int EditBoxHasFocus();
// 1 while any of the text input boxes is open.
int IsAnyEditBoxOpen();
// The boxes' Enter, Escape and focus markers become -1 (none), as at every key reset.
void ResetEditBoxEventMarkers();
// Recreates the text input boxes that were in use (after a load).
void EditBoxRecreateAll();
// At a save point: each box's current text into its record, and which box has the focus.
void EditBoxStoreTexts();
// Destroys box 0..15 (keepText: its text stays in its record); the IME is closed when no box is
// left.
void EditBoxDestroy(int box, int keepText);
void EditBoxImeOffIfUnused();
// The 16 box records cleared at the game's start.
void EditBoxInitAll();
// Every box destroyed with its text, then the IME closed when no box is left.
void EditBoxDestroyAll();
// After the picture moved or changed size: every box made again, keeping its text and focus.
void EditBoxRecreateKeepText();

}  // namespace sf
