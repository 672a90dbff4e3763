// The text-speed schedule of the message printer: characters printed since a base time, compared
// with the speed in ms per character, decide whether the frame ends or the next character goes
// out in the same frame.
#pragma once

namespace sf {

// The AnimClock time the schedule counts from, and the characters printed since.
extern int MsgSpeedBase;
extern int MsgSpeedCount;
// The scenario's speed for the current text (0 none), and whether it wins over the player's.
struct MsgSpeedOverrideRecord {
  int ms = 0;
  int force = 0;
  int reserved = 0;
};
extern MsgSpeedOverrideRecord MsgSpeedOverride;

// Milliseconds per character: the player's speed, or the override where it applies.
int MsgTextSpeed();
// After a printed character: nothing while behind the schedule; else the schedule restarts
// and the frame ends (speeds up to 10 ms) or a MSGDISPWAIT waits out the lead.
void WaitMsgTextSpeed();

}  // namespace sf
