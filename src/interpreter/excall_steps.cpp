// The steps that close the two halves of an EX call, one per frame: the push half clears the
// screen for the call's scenario, the pop half brings back what the call kept aside. Each step
// pops first, so that the next step (pushed before it) becomes current.
#include "base/timers.h"
#include "graphics/screen_state.h"
#include "interpreter/choice_waits.h"
#include "interpreter/far_call.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "interpreter/shell_hooks.h"
#include "objects/obj_waits.h"
#include "scene_effects/wipe.h"
#include "sysmenu/sys_com.h"
#include "text/msg_windows.h"

namespace sf {

void StepExCallPush1() {
  PopProcStateEx();
  FreeSelBtn();
  // The windows are cleared; the page does not go to the backlog.
  StartNewMsgPage(1, 0);
  MarkSelCursorGone();
  HideSelCursor();
}

void StepExCallPush2() {
  PopProcStateEx();
  WipeStartInstant();
}

void StepExCallPush3() {
  PopProcStateEx();
  SelCursorModeFlag = 0;
  RequestKeyResetFromInterpreter();
}

void StepExCallPop1() {
  const int effect = LiveStateBlock.procState.params.words[0];
  PopProcStateEx();
  RestoreAnimSlotsAfterExcall();
  ReleaseAnimFramesAfterExcall();
  MaskBankRestoreAfterExcall();
  HaikeiBufRestoreAfterExcall();
  HaikeiRestoreAfterExcall();
  RestoreObjSnapshot();
  FullRedrawRequest = 1;
  WipeStartEffectNo(effect);
}

void StepExCallPop2() {
  const int release = LiveStateBlock.procState.params.words[0];
  PopProcStateEx();
  PutBackChoices(release);
  if (BacklogReopenWanted() != 0) RequestBacklogReopen();
  ApplySkipSwitchAfterCall();
}

void StepExCallPop3() {
  PopProcStateEx();
  ResetSelListCursor();
  SelCursorModeFlag = 0;
  RebaseHaikeiAnimClocks();
  RebaseAnimSlots();
  RebaseObjClocks();
  RestoreWaitClockTimers();
  RestoreAnimClockTimers();
  RestoreWaitClockCounters();
  RestoreAnimClockCounters();
  LayerShakeRestoreAfterExcall();
  QuakeRestoreAfterExcall();
  FullRedrawRequest = 1;
  RequestKeyResetFromInterpreter();
  if (SpecialCallKeepFlag == 0) LeaveSpecialCall();
  WindowBackDialogFlag = 0;
  WindowBackSampleFree();
  MsgTextTimingRestart = 1;
}

}  // namespace sf
