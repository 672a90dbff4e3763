// The message key wait with auto mode, and the interpreter's per-frame input poll that turns
// clicks on the window buttons into actions. Not built yet: every function here is a stand-in.
#pragma once

namespace sf {

// 1 while the player's own message-window mode runs: hidden windows, a window move, a backlog.
extern int MsgWinUiMode;
// The auto mode does not end the next key wait by itself; every end of a wait clears it.
extern int AutoModeHold;

// Nothing was taken by PollWaitInput.
constexpr int kPollTookNothing = -1;

// The input poll of EVENT and the waits; handleAll in MSGKEYWAIT, SEL and SELBTNOBJ. Returns
// kPollTookNothing or the action taken.
int PollWaitInput(int handleAll);

void StepMsgKeyWait();
void StepMsgWinMove();
void StepMsgWinErase();
void ProcessMsgBkWindowInput();
void HitTestKoeReplayIcons();
void StepMsgBkWindow();
void StepMsgBkWindowMove();

}  // namespace sf
