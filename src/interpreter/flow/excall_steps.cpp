// The steps that close the two halves of an EX call, one per frame: the push half clears the
// screen for the call's scenario, the pop half brings back what the call kept aside. Each step
// pops first, so that the next step (pushed before it) becomes current.
#include "base/timers.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/waits/choice_waits.h"
#include "objects/obj_records.h"
#include "objects/obj_waits.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {
namespace {

// The banks that take the presented frame at the push and at the pop.
constexpr int kBankExCallFrame = 1;
constexpr int kBankExCallReturnFrame = 31;

}  // namespace

void StepExCallPush1() {
  PopProcStateEx();
  FreeSelBtn();
  // The windows are cleared; the page does not go to the backlog.
  StartNewMsgPage(1, 0);
  ResetSelCursor();
}

void StepExCallPush2() {
  PopProcStateEx();
  // The called scenario's window backgrounds are sampled from the frame as it was.
  if (CopyFrameBufferToBank(kBankExCallFrame)) {
    const ImageBankRecord& bank = ImageBank[kBankExCallFrame];
    WindowBackSampleMakeFromInterpreter(bank.Pixels(), bank.width, bank.height);
  }
  WipeStartInstant();
}

void StepExCallPush3() {
  PopProcStateEx();
  LiveStateBlock.exCallInProgress = 0;
  RequestKeyResetFromInterpreter();
}

void StepExCallPop1() {
  const int effect = LiveStateBlock.procState.params.words[0];
  PopProcStateEx();
  // The last frame of the called scenario is what the return transition starts from.
  CopyFrameBufferToBank(kBankExCallReturnFrame);
  SerialPdtChannelsExcallPop();
  SerialPdtSlotsExcallPop();
  MaskBankRestoreAfterExcall();
  BankRestoreAllAfterExCall();
  GrpStackRestore();
  HaikeiBufRestoreAfterExcall();
  HaikeiRestoreAfterExcall();
  RestoreObjSnapshot();
  FullRedrawFlag = 1;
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
  ExcallFreezeFlag = 0;
  ResetSelListCursor();
  LiveStateBlock.exCallInProgress = 0;
  RebaseHaikeiAnimClocks();
  SerialPdtRebaseTimes();
  ResetObjAnimeStartTimes();
  RestoreWaitClockTimers();
  RestoreAnimClockTimers();
  RestoreWaitClockCounters();
  RestoreAnimClockCounters();
  LayerShakeRestoreAfterExcall();
  QuakeRestoreAfterExcall();
  FullRedrawFlag = 1;
  RequestKeyResetFromInterpreter();
  if (SpecialCallKeepFlag == 0) LeaveSpecialCall();
  ExCallMark = 0;
  WindowBackDialogFlag = 0;
  WindowBackSampleFreeFromInterpreter();
  MsgWinOpenWait = 1;
}

}  // namespace sf
