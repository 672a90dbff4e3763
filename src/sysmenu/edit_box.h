// The scenario's text input boxes: up to 16 single-line fields over the game picture, each with
// its own colours and font size. Their settings and the text of the last save point live in the
// save state block, so a load or a change of the picture size makes them again; the scenario
// learns of Enter, Escape and focus changes through the markers.
#pragma once

#include <cstdint>
#include <string>

#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/sys_menu_records.h"

namespace sf {

// The control id of box 0; box n is this plus n.
constexpr int kEditBoxControlBase = 50001;

// A box's run-time record (never saved).
struct EditBoxWindow {
  int field = 0;  // the platform text field (kEditBoxControlBase + box), 0 none
  int hasFocus = 0;
  int fontHeight = 0;  // window pixels
};
extern EditBoxWindow EditBoxWindows[kEditBoxCount];

// At system initialisation: no box, no focus, no marker; the boxes' events are heard from now.
void EditBoxInitAll();
// Makes box 0..15 at the game rectangle with its font size in game pixels and its text and
// background colours (clamped to 0..255): the rectangle is fitted into the game screen and
// scaled to the picture in the window. A box in use is destroyed first; a negative width or
// height makes none.
void EditBoxCreate(int box, int x, int y, int width, int height, int fontSize, int textRed,
                   int textGreen, int textBlue, int backRed, int backGreen, int backBlue);
// Destroys box 0..15 with its text; with imeOff the input method closes when no box is left.
void EditBoxDestroy(int box, int imeOff);
// Every box destroyed with its text, then the input method closed.
void EditBoxDestroyAll();
// Closes the input method when no box is in use.
void EditBoxImeOffIfUnused();
// The text of a box in use (null: empty), kept within 256 bytes.
void EditBoxSetText(int box, const char* text);
// The text of a box in use into buffer, at most size - 1 bytes on a character boundary; the
// buffer is emptied first.
void EditBoxGetText(int box, char* buffer, int size);
// Gives the focus to the box, or to the next box in use after it.
void EditBoxSetFocus(int box);
// At a save point: each box's current text into its record, and which box has the focus.
void EditBoxStoreTexts();
// When the fade-in after a load starts: the boxes of the loaded records made again with their
// stored texts and focus.
void EditBoxRecreateAll();
// After the picture moved or changed size: every box made again, keeping its text and focus.
void EditBoxRecreateKeepText();

// How a box's field is drawn: its colours and the message font at its height.
struct EditBoxStyle {
  uint32_t textColour = 0;  // 0xRRGGBB
  uint32_t backColour = 0;
  std::string fontFamily;  // Shift-JIS; empty when no font could be made
  int fontHeight = 16;
};
// The style of the box whose field this is: 1, or 0 when it is no box in use.
int EditBoxOnCtlColor(int field, EditBoxStyle* style);

// 1 when the cursor lies over any box in use, edges included.
int EditBoxIsCursorOver();
// 1 when the field is the control of a box in use.
int EditBoxIsOwnWindow(int field);
// 1 when one of the boxes has the keyboard focus.
int EditBoxHasFocus();
// 1 while any box is in use.
int IsAnyEditBoxOpen();

}  // namespace sf
