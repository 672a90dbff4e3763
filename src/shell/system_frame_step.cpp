#include "shell/system_frame_step.h"

#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/timers.h"
#include "debugger/source_debugger.h"
#include "interpreter/msg_key_wait.h"
#include "interpreter/proc_state.h"
#include "interpreter/sys_cmd.h"
#include "interpreter/waits.h"
#include "shell/devices.h"
#include "shell/first_frame.h"
#include "shell/frame_driver.h"
#include "shell/gpu_drawing.h"
#include "shell/presentation.h"
#include "text/msg_windows.h"

namespace sf {

int GameStarted = 0;
int LastAppliedMmxUse = 1;

namespace {

// The NOP states skip the common work of the states and go straight to the state step.
bool IsNopState(int state) {
  return state == kProcNop || state == kProcNopStartTime || state == kProcNopMessWaitStartTime;
}

// The player's own input modes and the choices take the read-skip keys themselves.
bool KeysMayCancelReadSkip(int state) {
  switch (state) {
    case kProcMessWindMsgBk:
    case kProcMessWindMsgBkMove:
    case kProcFullScreenMsgBk:
    case kProcSel:
    case kProcSelBtnObj:
    case kProcDontJumpTimeWaitKey:
    case kProcMessWindMove:
    case kProcMessWindErase:
      return false;
    default:
      return true;
  }
}

// The message key is pressed, then released, away from every button.
void StepMsgKeyPhase() {
  const bool offButtons = Hover.kind == kHoverNone;
  if (KeyState[kKeyDecide].pressedEdge != 0) {
    if (MsgKeyPhase == 0 && offButtons) MsgKeyPhase = 1;
  } else if (KeyState[kKeyDecide].releasedEdge != 0 && MsgKeyPhase == 1) {
    MsgKeyPhase = offButtons ? 2 : 0;
  }
}

void GameStep() {
  const int state = CurrentProcState();
  // A NOP_STARTTIME frame is the boundary that the timer commands yield for; from then on they
  // act at once, until a frame spent in a wait or another state.
  if (state == kProcNopStartTime) {
    TimerStartSyncFlag = 1;
  } else if (state != kProcEvent && !IsNopState(state)) {
    TimerStartSyncFlag = 0;
  }
  if (!IsNopState(state)) {
    const SkipSwitchState& skip = SkipSwitches;
    SkipSwitches.ctrlSkip =
        skip.skipAllowed != 0 && skip.ctrlSkipEnabled != 0 ? Input.ctrlState : 0;
    StepMsgKeyPhase();
    // A moving window keeps the mouse; otherwise each frame finds what is under it anew.
    if (state != kProcMessWindMove) Hover = HoverRecord{};
    if (KeysMayCancelReadSkip(state)) CancelReadSkipOnInput();
    MoveCursorByKeys();
    UpdateSkipFlags();
    StepTimers();
    StepCounters();
    LoadUsedWakuSets();
  }
  if (SpecialCallPending == 0) StepProcState();
  FreeUnusedWakuSets();
  StepSpecialCallTriggers();
}

}  // namespace

void SystemFrameStep() {
  SetUpD3dDrawing();
  if (GameStarted == 0) {
    StartGameFirstFrame();
    GameStarted = 1;
  }
  // While the source debugger holds the interpreter the game does not step; outside debug mode a
  // clock override lasts one frame.
  if (DebugModeFlag != 0) {
    if (SourceDebuggerHolds() != 0) return;
  } else {
    FrameClocks.clockOverride = 0;
  }
  GameStep();
  if (DebugModeFlag != 0) RefreshDebugTitle();
  // The next frame's render recomposes everything when it presents another buffer.
  LastPresentedBuffer = PresentedBuffer;
}

}  // namespace sf
