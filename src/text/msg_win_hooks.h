// What the message windows ask of the layers above them: the skip mode, the special call, the
// player's put-away windows, the full-screen backlog and the printer's and interpreter's marks a
// page clear resets. Every member has a neutral answer until start-up installs the engine's own
// (InstallEngineHooks of the shell); a test may replace one.
#pragma once

namespace sf {

// The item under the pointer of a text choice: its box relative to the window's text origin
// (x1, y1, x2, y2, inclusive), its own choice cursor (0..31, -1 none, another negative value the
// choice's) and the choice's cursor (0..31, a negative value none).
struct MsgWinSelItem {
  int box[4];
  int cursorNo;
  int choiceCursorNo;
};

struct MsgWinHooks {
  // Text is being skipped: glyphs are drawn without their shadow.
  int (*textSkip)();
  // A special call runs: no page goes to the backlog.
  int (*specialCallActive)();
  // The player has put the windows away (MESSWIND_ERASE), or the full-screen backlog shows.
  int (*windowsPutAway)();
  int (*fullScreenBacklogShown)();
  // A window's first show and a page clear drop the skip key's latch.
  void (*clearSkipKeyLatch)();
  // The layer quake's offset of target 0 or 1 (the windows' two drawing origins) on a side this
  // frame.
  void (*layerQuakeOffsets)(int side, int target, int* x, int* y);
  // The cursor is outside the game's picture (a drag then ends at the window's base).
  int (*cursorOutsidePicture)();
  // The frame buttons: the scenario's switch of a button kind (0 draws it disabled); its
  // usability (0 no, 1 yes, 2 its second state); the mouse on the button of a window (1 over,
  // 2 pressed); the mouse on any window's frame button; the state 0..7 of extra button n.
  int (*buttonSwitchOn)(int button);
  int (*buttonUsable)(int button, int window);
  int (*frameButtonMouse)(int window, int button);
  int (*mouseOnFrameButton)();
  int (*extraButtonState)(int extra);
  // Read text is being skipped; the backlog is being browsed.
  int (*readSkipping)();
  int (*inBacklog)();
  // The choice item whose text is not dimmed in a window (-1 none dimmed).
  int (*choiceDimGroup)(int window);
  // During a special call: the window is hidden for it.
  int (*hiddenForSpecialCall)(int window);
  // The open and close animations: the interpreter enters MESSWIND_ANM (opened: a window opened;
  // the wait also waits for the system buttons) and leaves it; the skip key is held; the player's
  // switch makes animations instant while skipping; skipping without fades.
  void (*enterAnmState)(int opened, int waitsForSysBtns);
  void (*leaveAnmState)();
  int (*skipKeyHeld)();
  int (*instantAnimations)();
  int (*noFadeSkip)();
  // The system buttons' fade out (direction 0) or in (1) with the windows' animation value (0 and
  // -1 immediate), and whether it still runs.
  int (*sysBtnStartOpenClose)(int direction, int mode);
  int (*sysBtnFading)();
  // The last finished choice, kept for its window, is let go.
  void (*releaseLastSelList)();
  // The drawing: the interpreter waits for the message key; the selectable item under the
  // pointer of the text choice the window shows while the choice waits (1, or 0 for none); the
  // debugger's switch that shows the buttons' hit areas.
  int (*msgKeyWaiting)();
  int (*selHoveredItem)(int window, MsgWinSelItem* item);
  int (*showButtonAreas)();
  // The button choices: the window of the active text choice (-1 none); the hovered and pressed
  // item numbers of the active choice (-1 none); 1 while a button choice waits in SEL, 2 in
  // BTNSELDESIDE_ANM, else 0; the distance of the backlog page shown; during a special call, its
  // switch that hides the choices.
  int (*activeSelWindow)();
  void (*selHoveredPressed)(int* hovered, int* pressed);
  int (*btnChoiceWait)();
  int (*backlogDistance)();
  int (*choicesHiddenForCall)();
  // The key-wait cursor image of the page wait (page 1) or the line-end wait (0): the scenario's
  // choice, which starts as configured.
  int (*keyWaitCursorNo)(int page);
  // The backlog: the scenario's run-time switch that lets pages into it; the backlog state (1
  // MESSWIND_MSGBK, 2 MESSWIND_MSGBKMOVE, 0 another) and whether the last paging came from an
  // input held down.
  int (*msgBkCollect)();
  int (*msgBkState)();
  int (*msgBkRepeat)();
  // The full-screen backlog closes: its state is left and the player's window mode ends.
  void (*leaveFsMsgBk)();
  // The scenario's show switch of mode icon 0 (auto mode) or 1 (read skip).
  int (*modeIconSwitch)(int icon);
};
extern MsgWinHooks MsgWinEngine;

// Puts every hook back to its neutral answer.
void ResetMsgWinHooks();

}  // namespace sf
