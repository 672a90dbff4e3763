#include "interpreter/save_gate.h"

#include <algorithm>
#include <cstdint>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/maths.h"
#include "base/timers.h"
#include "debugger/debug_capture.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "text/msg_windows.h"

namespace sf {

namespace {

// A short text still counts as this many characters, so that it stays on screen long enough to
// be read.
constexpr int kTextWaitMinChars = 7;

}  // namespace

void SetTimeWait(int ms, int state) {
  ms = std::max(ms, 1);
  // Captured frames are spaced by the capture; a shorter wait would leave no frame of its own.
  if (DebugModeFlag != 0 && DebugCaptureRunning != 0) ms = std::max(ms, DebugCaptureInterval);
  ActiveWaitTimers.timers[kTimeWaitTimer] = {WaitClock, ms, 0};
  PushCurrentProcState();
  SetProcState(state, nullptr);
}

void SetTextWait(int state) {
  const int printed = MsgCharCount;
  const int counted = printed <= 0 ? 0 : std::max(printed, kTextWaitMinChars);
  const std::int32_t readTime = WrapMul(counted, LiveStateBlock.textWaitCharTime);
  const std::int32_t extra = LiveStateBlock.textWaitExtraTime;
  if (static_cast<std::uint32_t>(WrapSub(WaitClock, MsgTextStartTime)) <
      static_cast<std::uint32_t>(readTime)) {
    SetTimeWait(WrapAdd(readTime, extra), state);
    ActiveWaitTimers.timers[kTimeWaitTimer].lastClock = MsgTextStartTime;
  } else {
    SetTimeWait(extra, state);
  }
  MsgCharCount = 0;
}

void ReportObjSavePointRefusal(int, int) {}  // Stand-in: the save-point gate
// Stand-in: the save-point gate
void SetSavePoint(InterpContext*, SceneRecord*, int, int, const char*, const char*) {}

}  // namespace sf
