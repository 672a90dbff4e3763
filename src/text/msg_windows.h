// The 64 message windows as the interpreter drives them. Not built yet: every function here is a
// stand-in.
#pragma once

#include <cstdint>

#include "config/gameexe_windows.h"

namespace sf {

// Set by the text printers when a bytecode run printed text; read by the EVENT step.
extern int MsgTextChanged;
// 1: the text printer restarts its character timing (after sound, graphics and object commands).
extern int MsgTextTimingRestart;
// Characters printed since the count was last cleared, and the WaitClock at the first of them;
// the text waits measure from them.
extern int MsgCharCount;
extern std::int32_t MsgTextStartTime;
// The message key's phase: 0 idle, 2 pressed and released.
extern int MsgKeyPhase;
// The next text goes out without waiting, once; every end of a wait clears it.
extern int MsgNoWaitOnce;

constexpr int kMsgWinFrontPriority = 63;

// 1 while any window's shown state differs from the requested one or a window or the button
// choices open or close.
int IsMsgWinAnimating();
// With 0: not 0 when any window is open or holds text; with 1 only windows with text that are
// not closing count.
int IsAnyMsgWinOpen(int textOnly);
// Moves the window in the drawing order (63 front).
void SetMsgWinPriority(int window, int priority);
// Completes the window's deferred line break, when it has one.
void MsgWinDeferredLineBreak(int window);
// Starts a new text page: with storeInBacklog the page first goes to the backlog; then the text
// of the windows flagged for clearing (all windows with allWindows) is cleared.
void StartNewMsgPage(int allWindows, int storeInBacklog);
// Requests showing of every window that holds text and is not hidden.
void ShowUsedMsgWins();
// Requests that the window be shown and marks it used.
void ShowMsgWin(int window);

// The marks of a window's state that the text preparation reads and sets.
int MsgWinIsExcluded(int window);
// Lifts the window's excluded mark before text.
void MsgWinReinclude(int window);
int MsgWinHasShowRequest(int window);
// Before a message save point: a window whose text was to be cleared at the next text keeps it,
// and its two text counters start again.
void MsgWinDropClearMark(int window);
int MsgWinIsUsed(int window);
// Marks the window used with a show request.
void MsgWinRequestShow(int window);
// Every window that is not in use or is hidden loses its show request.
void DropUnusedShowRequests();
void MsgWinMarkHoldsText(int window);
int MsgWinHasPendingName(int window);

// After a load: a window's layout values recomputed from its restored state, and every window's
// face images reloaded by the names its state keeps.
void MsgWinRecomputeLayout(int window);
void MsgWinReloadFaces();
// Per-frame placement of the 64 windows.
void LayoutMsgWins();
// The step of MESSWIND_ANM: pops when the window animation ends.
void StepMsgWinAnm();
// The step of FULLSCREEN_MSGBK: pops when the backlog closes.
void StepFsMsgBk();

// The choice cursor and the button choices at the start and end of an EX call.
void FreeSelBtn();
// 1 while the player drags the choice cursor.
int IsSelCursorDragged();
void HideSelCursor();
void MarkSelCursorGone();
// The backlog was open when the EX call began, or its reopening is pending.
int BacklogReopenWanted();
void RequestBacklogReopen();

// The message windows during special and EX calls: hidden for the call; the open ones (or the
// ones open when the call was entered) closed with an animation of ms (anim -1 none); the
// interrupt display switch (1 when it changed, and the windows are redrawn); one more change
// counted for a window in use; whether the message backlog can be opened.
void SetMsgWinHiddenForCall();
void CloseOpenMsgWins(int ms, int anim);
void CloseSavedOpenMsgWins(int ms, int anim);
int SetMsgWinInterruptSwitch(int on);
void MsgWinCountChange(int window);
int MsgBacklogCanOpen();

// The choice cursor goes back to none (image -2, window -1, its parameters cleared).
void ResetSelCursor();
// The window's top-left corner on the screen, which the hit rectangles of its choices are
// relative to.
void MsgWinScreenPos(int window, int* x, int* y);
// Clears the windows' marks of text waiting to be shown.
void ClearMsgWinPendingText();
// The image-button choice of set `set`: whether it has a decision animation; starting it (it
// pushes BTNSELDESIDE_ANM); one step of it (1 while it runs); its running state reset.
int SelBtnHasDecideAnime(int set);
void StartSelBtnDecideAnime(int set);
int StepSelBtnDecideAnime(int set);
void ResetSelBtnRunState(int set);

// The message windows as the window buttons and the backlog see them.
// The frame type of windows that follow the system's (frame mode 0); the window commands set it.
extern int SystemMsgWinFrameType;
// Fills order with the windows in use from the front-most on; returns how many.
int BuildMsgWinOrder(int (&order)[kMsgWinCount]);
int MsgWinIsOpen(int window);
// The window's rectangle on the screen: x, y, width, height.
void MsgWinRect(int window, int (&rect)[4]);
// 1 when the mouse is on the window's frame button id.
int HitTestMsgWinButton(int window, int id);
// The window's voice number, -1 none.
int MsgWinKoeNumber(int window);
// A button choice is shown and takes input.
int IsSelBtnLive();
// The window follows the mouse from the game position where its drag began.
void StartMsgWinDrag(int window, int mouseX, int mouseY);
// The key-wait cursor of the message key wait is no longer wanted.
void ClearKeyWaitCursorMark();
// Every open window is drawn again.
void InvalidateOpenMsgWins();
// Every window shows the backlog entry at position (0: the windows' own message stores).
void RedrawAllMsgWinText(int position);
// The window backlog's and the full-screen backlog's entry counts, and whether the backlog
// opens full screen; kept by the message store and the backlogs (not built yet: empty).
struct MsgBkCountRecord {
  int entries = 0;
  int fsEntries = 0;
  int fsMode = 0;
};
extern MsgBkCountRecord MsgBkCounts;
// The voice of the window backlog's entry at position, -1 none.
int MsgBkEntryKoe(int position);
// The backlog's work record is prepared for browsing; its voice replay icons are emptied.
void PrepareMsgBkWork();
void ClearKoeReplayIcons();
// The full-screen backlog: the collected page committed, the design set loaded, laid out, drawn.
void CommitFsMsgBkPage();
void LoadFsMsgBkSet(int set);
void LayoutFsMsgBk();
void RenderVisibleFsMsgBk();
// Over a game: the text log switched on with its state cleared; each window's saved state reset
// at the start; the windows' images and their 32 memory blocks freed at the release.
void ResetMsgTextLog();
void ResetMsgWinState(int window);
void MsgWinFreeImages();
void MsgWinFreeBlocks();
// The per-frame window update the system step runs before (0) and after (1) starting the open
// and close animations of the windows whose wanted state differs.
void StepMsgWinStates(int pass);
void StepMsgWinOpenClose();
// The backlog's 64 per-window slots and counters cleared; the backlog emptied.
void InitMsgBkSlots();
void FreeMsgBk();
// The full-screen backlog: its collection state reset, emptied, its view reset, its images
// released, its rendered text images dropped; and its files' checks (voice icon, item i of set
// n) for the start-up report.
void InitFsMsgBk();
void FreeFsMsgBk();
void ResetFsMsgBkView();
void ReleaseFsMsgBkImages();
void DiscardFsMsgBkTextImages();
int CheckFsMsgBkKoeIconFile(int set, char* nameOut);
int CheckFsMsgBkItemFile(int set, int item, char* nameOut);
// The two button-choice records (0 live, 1 kept across special calls): reset to "not
// configured", freed; the button-choice message block freed; the buttons' rendered text images
// dropped; and the checks of set n's image and back image.
void ResetSelBtnRecord(int record);
void FreeSelBtnRecord(int record);
void FreeSelBtnMessage();
void DiscardSelBtnTextImages();
int CheckSelBtnNameFile(int set, char* nameOut);
int CheckSelBtnBackFile(int set, char* nameOut);
// The images of a frame (set, frame number): loaded, loading and freeing.
int WakuImagesLoaded(int set, int frame);
void LoadWakuImages(int set, int frame);
void FreeWakuImages(int set, int frame);

}  // namespace sf
