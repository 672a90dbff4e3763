/*
 * Paces the message printer by measuring how far the printed characters have run ahead of
 * AnimClock and turning a lead into a frame end or a timed wait.
 */
#include "text_commands/msg_speed.h"

#include <algorithm>

#include "base/clocks.h"
#include "base/timers.h"
#include "interpreter/flow/proc_state.h"
#include "text/text_resources.h"
#include "text_commands/msg_printer.h"

namespace sf {

int MsgSpeedBase = 0;
int MsgSpeedCount = 0;

namespace {

// At or below this speed a step of the schedule only ends the frame.
constexpr int kFrameOnlySpeed = 10;

}  // namespace

int MsgTextSpeed() {
  const MsgSpeedOverrideRecord& override = MsgSpeedOverride;
  if (override.ms != 0 &&
      (override.force != 0 || MessageSpeedMode != 0 || override.ms > MessageSpeed)) {
    return override.ms;
  }
  return MessageSpeed;
}

void WaitMsgTextSpeed() {
  const int speed = MsgTextSpeed();
  const int ahead = speed * MsgSpeedCount + MsgSpeedBase - AnimClock;
  if (ahead < 0) return;
  MsgSpeedBase = AnimClock;
  MsgSpeedCount = 0;
  if (speed <= kFrameOnlySpeed) {
    EnterPrinterWait(kProcDisp);
    return;
  }
  // With speed 30, 3 characters, base 1000 and clock 1010, ahead is 80 and the wait is capped at
  // 30. The base then moves to 1040, so the waited time is not counted again.
  const int duration = std::min(ahead, speed);
  ActiveWaitTimers.timers[kMessageDisplayTimer] = {WaitClock, duration, 0};
  MsgSpeedBase += duration;
  EnterPrinterWait(kProcMsgDispWait);
}

}  // namespace sf
