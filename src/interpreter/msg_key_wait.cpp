#include "interpreter/msg_key_wait.h"

namespace sf {

int MsgWinUiMode = 0;
int AutoModeHold = 0;

int PollWaitInput(int) { return kPollTookNothing; }  // Stand-in: the window-button poll
void StepMsgKeyWait() {}                             // Stand-in: MSGKEYWAIT
void StepMsgWinMove() {}                             // Stand-in: MESSWIND_MOVE
void StepMsgWinErase() {}                            // Stand-in: MESSWIND_ERASE
void ProcessMsgBkWindowInput() {}                    // Stand-in: backlog window input
void HitTestKoeReplayIcons() {}                      // Stand-in: voice replay icons of the backlog
void StepMsgBkWindow() {}                            // Stand-in: MESSWIND_MSGBK
void StepMsgBkWindowMove() {}                        // Stand-in: MESSWIND_MSGBKMOVE

}  // namespace sf
