// Timed, key and mouse waits, the skip flags derived every frame, the triggers that start a
// cancel or system call or the right-click popup at a moment the current state allows, and the
// cursor moved by the direction keys.
#pragma once

namespace sf {

// A cancel or system call requested during a wait that defers it: it starts when the wait ends.
extern int SpecialCallDeferred;
// 1: start the requested special call in the next frame; 2: start it now.
extern int SpecialCallPending;
// A popup call put off by the state: the text runs at skip speed until the trigger can take it.
extern int PopupDeferred;
// A popup put off in the last frame: the trigger opens it in this one.
extern int PopupFromLastFrame;
// A wait ended in this frame; the right-click popup waits for the next one.
extern int WaitEndedThisFrame;
// The read skip was stopped by a key; the message key wait clears it.
extern int SkipStopMark;

// Requests of the main window's menu, written by the window procedure: a special call (0 cancel,
// 1 load, 2 save, 3 system menu; -1 none), the right-click popup (1 new, 2 due, 0 none) and the
// popup's argument.
extern int WindowMenuCallRequest;
extern int RightClickRequest;
extern int PopupArgument;

// The skip flags, rebuilt by every UpdateSkipFlags.
extern int SkipActive;           // read skip or Ctrl skip in this frame
extern int SkipFastText;         // text goes out in its fast skip form
extern int ClickSkipTransition;  // a click ends the running transition
extern int SkipTransitions;      // transitions and screen effects run to their end at once
extern int SkipUiAnim;           // window and button-choice animations run to their end
extern int SkipButtonAnim;       // buttons open and close without animation
extern int SkipKeyWaits;         // the message key wait ends at once
extern int SkipTimeWaits;        // TIMEWAIT and TIMEWAITKEY end at once
extern int SkipSoundWaits;       // sound waits end at once and voices are not started
extern int SkipAnimWaits;        // background, object and weather animations run to their end
extern int SkipTextWait;         // the text printer and MSGDISPWAIT do not wait

// What the skip flags are made from beside the saved switches of the system-settings area (skip
// allowed, skip enabled, Ctrl skip enabled, read skip forbidden, skip not cancelled by a click).
// The player's switches are written by the system menu, the skip button and the settings.
// ctrlSkip is this frame's Ctrl skip of the system step.
struct SkipSwitchState {
  int readSkipMode = 0;  // the player's skip switch; not saved with the game
  int ctrlSkip = 0;
  int clickSkip = 1;          // the scenario's: a click may end a transition
  int instantTransition = 0;  // the scenario's: transitions end at once
  int msgTextMode = 0;        // the message commands' text mode; 0 the plain mode
  int msgInstant = 0;         // the message commands' instant-text switch
};
extern SkipSwitchState SkipSwitches;

// The cursor area under the mouse (-1 none), written each frame by the cursor areas, and the area
// a cursor-area wait's press began on (kNoCursorAreaPress none; the wait's command sets it).
extern int CursorAreaAtMouse;
extern int CursorAreaPress;
constexpr int kNoCursorAreaPress = -99;

// Whether read skip may act on the text shown now, by "#READJUMP_SYSTEM_USE=": 1 only on text
// already read, 2 also on unread text when the player allows it, any other value on all text.
bool ReadSkipAllowedByText();
// The read-jump mode a special call keeps for its menu: 0 stays 0; another stays while read skip
// could run on the text shown now, else it becomes 2.
int KeptReadJumpMode(int mode);

// The common end of a wait; with pop the state returns to the top of the PROC stack, with
// noteCursor a wait ended by the Enter key hides the mouse cursor until the mouse moves.
void EndWait(int pop, int noteCursor);
// The cursor-hide part of EndWait alone.
void MarkCursorHideOnKey();
// Rebuilds the skip flags; called every frame and after the bytecode steps that can change
// their inputs. Clears SkipInputsChanged.
void UpdateSkipFlags();
// Set by every write of an input of the skip flags (the switches and records UpdateSkipFlags
// reads, the save state block's skip and read-text fields): after a command that left it clear,
// the main loop keeps the flags as they are.
extern int SkipInputsChanged;
// Debug builds, where SkipInputsChanged is clear: aborts when the skip flags differ from what
// their inputs give now, i.e. a writer changed an input without setting SkipInputsChanged.
void CheckSkipFlagsCurrent();
// A decide, cancel, Space or page key held during read skip stops it.
void CancelReadSkipOnInput();

// The per-frame steps of the wait states.
void StepTimeWait(int jumpable);
void StepCountWait();
void StepExCountWait();
void StepTimeKeyWait(int jumpable);
void StepCountKeyWait();
void StepExCountKeyWait();
void StepMouseWait();
void StepMouseTimeWait();
void StepCursorAreaWait();
void StepMsgDispWait();

// The cancel or system call of PendingSpecialCall, started now, deferred to the end of the wait
// or dropped, by the current state.
void RequestSpecialCall();
// The cancel call in place of the right-click popup.
void RequestSpecialCallFromPopup();
// The right-click popup when this frame allows it; *deferred asks for it again next frame.
void TryRightClickPopup(int useCall, int* deferred);
// Per frame after the state step: starts pending calls and popups and resets the frame's marks.
void StepSpecialCallTriggers();

// The direction keys move the mouse cursor, faster the longer they are held.
void MoveCursorByKeys();

// Writes the state of key numbers 0, 1, ... (GetKeyInput with mode) into bank A to G or Z from
// index start on, as far as the bank reaches; other banks and a negative start get nothing.
void StoreKeyInputToBank(int bank, int start, int mode);

}  // namespace sf
