// The choice waits and the choice list. A choice command builds the current SelList, draws it and
// enters SEL (text and image-button choices) or SELBTNOBJ (button objects); each frame the wait
// reads the pointer and the keys, highlights the item under the pointer and, on a decision or a
// cancellation, writes the result into the StoreRegister and ends the wait, directly or through
// SELFLUSH (the chosen item blinks) or BTNSELDESIDE_ANM (the image buttons' animation).
#pragma once

#include "base/memory.h"
#include "text/msg_cmd_state.h"

namespace sf {

// One item of a choice.
struct SelItem {
  int rect[4];  // hit rectangle x1, y1, x2, y2, inclusive, relative to the choice's window
  int colour;   // colour-table index of the text
  int state;    // SelItemKind: 0 selectable; any other value is skipped by the pointer and the keys
  int cursorNo;   // the item's choice cursor 0..31, -1 none, -2 the list's
  int value;      // written into the StoreRegister when the item is chosen
  MemBlock text;  // Shift-JIS, NUL-terminated
  int width;      // display width in half-width cells
};

// The kinds of a choice item.
enum SelItemKind : int {
  kSelItemSelectable = 0,
  kSelItemDark = 1,    // shown dark, not selectable
  kSelItemHidden = 2,  // also any code past 3
  kSelItemBlank = 3,   // an empty line
};

// A list of choice items.
struct SelList {
  MemBlock items;  // the SelItem array; empty means no list
  int count;
  int window;          // message window of the choice, -1 none
  int cursorNo;        // the choice cursor beside the hovered item, 0..31; -2 none
  int keepWindowText;  // 1: the windows keep their text when the choice ends
  int cursorSelect;    // 1: the choice cursor marks the hovered item, else it is inverted
  int highlight;       // item under the pointer, -1 none
  int pressed;         // item the button went down on, -1 none, -2 pressed outside the items
  int drawState;       // the drawer's highlight state, -1 none
  int chosenRectKept;  // 1 when chosenRect holds the chosen item's rectangle
  int chosenRect[4];

  SelItem* Items() const { return items.As<SelItem>(); }
};

// The choice being made, and the one moved out when the last choice ended.
extern SelList CurrentSelList;
extern SelList LastSelList;

// What kind of choice the current one is: SelCmdKind of text/msg_cmd_state.h; the set of a button
// choice is the live SelBtnRecord's (text/sel_btn.h).

// Results of the choice input routines.
enum SelInputResult : int {
  kSelNoList = -1,
  kSelNothing = 0,
  kSelDecided = 1,
  kSelCancelled = 2,
  kSelMoved = 3,        // the highlight moved to another item
  kSelPressHeld = 4,    // a press is held on an item
  kSelReleasedOff = 5,  // released outside the pressed item
  kSelBtnPressed = 6,   // a press began on a button object
  kSelRightDecided = 101,
  kSelRightHeld = 104,
  kSelRightReleasedOff = 105,
  kSelRightPressed = 106,
};

// The input state of the running choice; the choice commands reset it.
struct SelInputRecord {
  int startTime;      // AnimClock at the first frame
  int firstFrame;     // 1 until the first input frame ran
  int pointerPlaced;  // the choice placed the pointer itself
  int placedX;        // where the pointer was placed (or seen in the first frame)
  int placedY;
  int inputHappened;    // the pointer or the keys moved
  int delayPassed;      // the decision delay has run out
  int decisionAllowed;  // a click may decide
  int lastRepeatTime;   // WaitClock of the last key repeat
  int lastResult;
  int cancelAllowed;  // the choice may be cancelled
  int flashCount;     // SELFLUSH: half-blinks done
  int flashTime;      // AnimClock of the last half-blink
  int flashItem;      // the chosen item that blinks
};
extern SelInputRecord SelInput;

// The choice commands start a choice's input afresh; cancelAllowed says whether it may be
// cancelled.
void ResetSelInput(int cancelAllowed);

// Frees the list's items and texts, keeping the highlighted item's rectangle in chosenRect; the
// list is then empty, without window, kept text or highlight.
void FreeSelList(SelList* list);
// The current list becomes the last list (whose old items are freed); the current one is empty.
void MoveSelListToLast(SelList* current);
// dst becomes a copy of src with its own item array and texts.
void CopySelList(SelList* dst, const SelList* src);
// The current list's chosen, hovered and pressed entries become -1 (return from an EX call).
void ResetSelListCursor();

// The input of a text or image-button choice for this frame: a SelInputResult, with *value the
// chosen item's value for kSelDecided and -1 for kSelCancelled.
int SelTextInput(int* value);
// The input of a button-object choice for this frame.
int SelBtnObjInput();
// Carries out a decision, a cancellation or an empty list (kSelNoList).
void SelDecide(int result);
// The message windows after a choice: a new page unless the choice keeps the text.
void SelEndWindows();

// The per-frame steps of SEL, SELBTNOBJ, SELFLUSH and BTNSELDESIDE_ANM.
void StepSel();
void StepSelBtnObj();
void StepSelFlush();
void StepSelDecideAnime();

// Game-system initialisation and release: both lists freed, the input state reset.
void InitSelLists();

// The button-object group of the block's group record that the choice runs on, -1 none; no
// group current.
int CurrentBtnObjGroup();
void ClearBtnObjGroup();

// A special or EX call sets the choices aside (the button-choice record, both lists and the
// windows' choice state), once until they are put back; putting them back rebuilds the windows
// and reopens the ones that were open (release: the set-aside copies freed).
void SetAsideChoices();
void PutBackChoices(int release);

}  // namespace sf
