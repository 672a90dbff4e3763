// The text-speed schedule of the message printer: characters printed since a base time, compared
// with the speed in ms per character, decide whether the frame ends or the next character goes
// out in the same frame.
#pragma once

#include "text/msg_cmd_state.h"

namespace sf {

// The AnimClock time the schedule counts from, and the characters printed since.
extern int MsgSpeedBase;
extern int MsgSpeedCount;
// The scenario's speed (MsgSpeedOverride) is a saved value of text/msg_cmd_state.h.

// Milliseconds per character: the player's speed, or the override where it applies.
int MsgTextSpeed();
// After a printed character: nothing while behind the schedule; else the schedule restarts
// and the frame ends (speeds up to 10 ms) or a MSGDISPWAIT waits out the lead.
void WaitMsgTextSpeed();

}  // namespace sf
