// The message key wait with auto mode, and the interpreter's per-frame input poll that turns
// clicks on the window buttons into actions: moving a window, hiding the windows, the backlog,
// window-button calls, the skip and auto-mode toggles and voice replay; with the steps of the
// states those actions enter and the frame images the windows keep loaded.
#pragma once

namespace sf {

struct InterpContext;

// 1 while the player's own message-window mode runs: hidden windows, a window move, a backlog.
extern int MsgWinUiMode;
// The auto mode does not end the next key wait by itself; every end of a wait clears it.
extern int AutoModeHold;

// What has the mouse in this frame: the first element that finds it takes it. The system step
// clears it before the state step (not while a window moves).
enum HoverKind : int {
  kHoverNone = -1,
  kHoverSysBtn = 0,
  kHoverFrameBtn = 1,
  kHoverBacklogWindow = 2,  // id: 0 older, 1 newer, 2 drag
  kHoverCursorArea = 3,
  kHoverKoeIcon = 4,
  kHoverBtnObj = 5,
};
struct HoverRecord {
  int kind = kHoverNone;
  int id = -1;
  int window = -1;  // of a frame button
};
extern HoverRecord Hover;

// Per button set (0 system buttons, 1 frame buttons), rebuilt each frame but the press start.
struct ButtonSetInput {
  int hovered = -1;
  int releasedOn = -1;  // a press completed on this id in this frame
  int pressStart = -1;  // -1 none, -2 a press that began off this set's buttons
};
extern ButtonSetInput ButtonSets[2];

// The message key wait's auto mode. The text printer starts it at a message's first character
// (start, textPartDone 0, messageStart 1); the key wait measures from it.
struct AutoModeRecord {
  int start = 0;
  int textPartDone = 0;
  int messageStart = 0;
  int lastMouseX = 0;  // the mouse-rest tracker
  int lastMouseY = 0;
  int restRestart = 0;
  int lastMove = 0;
  int rested = 0;
  int keepVoice = 0;     // the message-key command keeps the voice going past the wait
  int carriedVoice = 0;  // the next key wait ends at once while the voice goes on
};
extern AutoModeRecord AutoMode;

// The window backlog being browsed: position 0 none, 1 the newest page, at most the entry count
// and 999.
struct MsgBkBrowseRecord {
  int position = 0;
  int pressOutside = 0;
  int repeat = 0;  // the last paging came from a repeating input
  int koeAtOpen = -1;
  int openedBySysBtn = 0;
  int openedByButton = 0;
  int pageCounter = 0;
  int dragX = 0;  // the drag of the backlog window: mouse at its start
  int dragY = 0;
};
extern MsgBkBrowseRecord MsgBkBrowse;
constexpr int kMsgBkMaxPosition = 999;
// The windows are hidden by the player (MESSWIND_ERASE).
extern int MsgWinsHidden;

// Reasons TestMsgKeyWaitEnd gives; 0 keeps waiting.
enum MsgKeyWaitEnd : int {
  kKeyWaitGoesOn = 0,
  kKeyWaitByKey = 1,
  kKeyWaitBySkip = 2,
  kKeyWaitByVoiceEnd = 3,
  kKeyWaitByAutoMode = 4,
  kKeyWaitByTimeOut = 5,
  kKeyWaitByCarriedVoice = 6,
};
// Key-wait time-outs from 1 to this many ms end the wait; longer ones are not applied.
constexpr int kKeyWaitTimeOutLimit = 59999;
constexpr int kAutoModeMinChars = 7;
constexpr int kMouseRestMs = 700;

// Nothing was taken by PollWaitInput; the actions it takes.
constexpr int kPollTookNothing = -1;
constexpr int kPollMoveStarted = 1000;
constexpr int kPollWindowsHidden = 1001;
constexpr int kPollBacklogOpened = 1002;
constexpr int kPollWindowButtonCall = 1005;  // + call 0 to 7
constexpr int kPollSkipToggled = 1013;
constexpr int kPollAutoToggled = 1014;
constexpr int kPollKoeReplayed = 1015;
constexpr int kPollMouseActionCall = 2000;

int TestMsgKeyWaitEnd();
void StepMsgKeyWait();

// The input poll of EVENT and the waits; handleAll in MSGKEYWAIT, SEL and SELBTNOBJ. Inert
// during a special call.
int PollWaitInput(int handleAll);

// 1 usable, 0 not, 2 (the skip button) shown but not acting; window -1 for a system button.
int IsMsgWinBtnUsable(int id, int window);
int IsMouseOnFrameBtn();
int IsMouseOnBkFrameBtn();
int IsMouseOnFreeBtn();
// The front-most open window with a voice, -1 none.
int FindFrontMsgWin();

void EnterMsgWinMove(int window);
void EnterMsgWinErase();
void EnterMsgBk(int fullScreen, int bySysBtn, int byButton);
void StepMsgWinMove();
void StepMsgWinErase();
void StepMsgBkWindow();
void StepMsgBkWindowMove();
// The full-screen backlog closed: its state is left as the window backlog's close leaves its own.
void LeaveFsMsgBkState();
// The backlog window's input, then the voice replay icons: what they find under the mouse
// becomes the Hover (kind 4, the icon's list index, its window).
void ProcessMsgBkWindowInput();
void HitTestKoeReplayIcons();

// The frame images every window's frames need are loaded; those none needs are freed.
void LoadUsedWakuSets();
void FreeUnusedWakuSets();

// The replay voice (during a special call the one kept at its start): whether there is one,
// and replayed (without one, voices stop).
int IsKoeReplayable();
void ReplayCurrentKoe();
// The backlog can be opened (during a special call: could, at its start).
int IsMsgBkAvailable();
// The backlog in its configured form: full screen when set, else the window backlog.
void EnterConfiguredMsgBk();

}  // namespace sf
