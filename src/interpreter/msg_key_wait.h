// The message key wait with auto mode, and the interpreter's per-frame input poll that turns
// clicks on the window buttons into actions. Not built yet: every function here is a stand-in.
#pragma once

namespace sf {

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
