// The scenario's text input boxes.
#pragma once

namespace sf {

constexpr int kEditBoxCount = 16;
// The longest text a box keeps, with its terminator.
constexpr int kEditBoxTextSize = 257;

// The box (0..15, -1 none) in which Enter, Escape, a focus gain and a focus loss last happened;
// the boxes write them, the scenario reads them.
struct EditBoxEventMarkers {
  int enter = -1;
  int escape = -1;
  int focusGained = -1;
  int focusLost = -1;
};
extern EditBoxEventMarkers EditBoxMarkers;
// The markers become -1 (none), as at every key reset.
void ResetEditBoxEventMarkers();

// Not built yet: these keep their callers correct until the text input boxes land.
// 1 when the cursor lies over any of the text input boxes.
int EditBoxIsCursorOver();
// 1 when one of the text input boxes has the keyboard focus.
int EditBoxHasFocus();
// 1 while any of the text input boxes is open.
int IsAnyEditBoxOpen();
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
// Makes box 0..15 at the game rectangle with its font size in game pixels and its text and
// background colours (0..255 each); the caller has destroyed the box and checked the sizes.
// Not built yet: no box is made.
void EditBoxCreate(int box, int x, int y, int width, int height, int fontSize, int textRed,
                   int textGreen, int textBlue, int backRed, int backGreen, int backBlue);
// Gives the focus to the box, or to the next box in use after it. Not built yet.
void EditBoxSetFocus(int box);
// The text of a box in use (null: empty). Not built yet.
void EditBoxSetText(int box, const char* text);
// The text of a box in use into buffer, at most size - 1 bytes; the buffer is emptied first.
// Not built yet: no box is in use, so the text is always empty.
void EditBoxGetText(int box, char* buffer, int size);

}  // namespace sf
