/*
 * Drives one frame of the interpreter's state machine and keeps the stack of states to return to.
 * StepProcState runs the step of the current state, polls input by the table row of the state that
 * step left current, may run the interrupt scene, renders, and then does the work that has to
 * follow a rendered frame. One state is entered over another by pushing the current one and
 * setting the new one; popping brings the old one back. State, parameter words and stack share
 * LiveStateBlock, so a step that pops must copy its words first. The frame class returned by the
 * step decides whether the interrupt scene may start and whether the debugger captures the frame.
 */
#include "interpreter/flow/proc_state.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/modal_box.h"
#include "graphics/image_banks.h"
#include "graphics/screen_state.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/effect_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/screen_fades.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_waits.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/wipes/wipe.h"
#include "sound_commands/sound_wait_states.h"
#include "text/msg_windows.h"

namespace sf {

// These flags are plain globals beside LiveStateBlock, not members of it; the scenario's own
// enable switch is interpreterSwitches[0], and both it and InterruptSwitch must be nonzero before
// a call starts.
int InterruptCallActive = 0;
int InterruptSwitch = 1;
int InterruptErrorShown = 0;
int InterruptedWaitKind = 0;
int InterruptReturnValue = 0;
int AutoTimerRestart = 0;

// name, popup blocked, special-call mode, input-poll mode
const ProcStateInfo ProcStateTable[kProcStateCount + 1] = {
    {"NONE", 1, 2, 1},
    {"NOP", 1, 2, 1},
    {"NOP_STARTTIME", 1, 2, 0},
    {"NOP_MESSWAIT_STARTTIME", 1, 2, 0},
    {"EVENT", 0, 2, 0},
    {"DISP", 0, 2, 0},
    {"TIMEWAIT", 0, 0, 0},
    {"DONTJUMPTIMEWAIT", 0, 0, 0},
    {"COUNTTIMEWAIT", 0, 0, 0},
    {"EXCOUNTTIMEWAIT", 0, 0, 0},
    {"TIMEWAITKEY", 0, 0, 0},
    {"DONTJUMPTIMEWAITKEY", 0, 0, 0},
    {"COUNTTIMEWAITKEY", 0, 0, 0},
    {"EXCOUNTTIMEWAITKEY", 0, 0, 0},
    {"MOUSEWAIT", 0, 0, 0},
    {"MOUSEWAITTIME", 0, 0, 0},
    {"CURSORAREAWAIT", 0, 0, 0},
    {"MSGKEYWAIT", 0, 0, 2},
    {"MSGDISPWAIT", 0, 0, 0},
    {"SEL", 0, 0, 2},
    {"SELFLUSH", 1, 2, 0},
    {"SELBTNOBJ", 0, 0, 2},
    {"LOAD", 1, 2, 1},
    {"SEENSTART", 1, 2, 1},
    {"RETURNMENU", 1, 2, 1},
    {"RETURNSELPOINT", 1, 2, 1},
    {"FADEIN", 1, 2, 1},
    {"FADEOUT", 1, 2, 1},
    {"WAIP_READY", 1, 2, 0},
    {"WAIP_DISP", 1, 2, 0},
    {"WAIP_START", 1, 2, 0},
    {"WAIP", 0, 1, 0},
    {"MESSWIND_MOVE", 1, 2, 1},
    {"MESSWIND_ERASE", 1, 2, 1},
    {"MESSWIND_MSGBK", 1, 2, 1},
    {"MESSWIND_MSGBKMOVE", 1, 2, 1},
    {"FULLSCREEN_MSGBK", 1, 2, 1},
    {"MESSWIND_ANM", 0, 1, 0},
    {"BTNSELDESIDE_ANM", 0, 1, 0},
    {"EXCALL_PUSH_STEP1", 1, 2, 1},
    {"EXCALL_PUSH_STEP2", 1, 2, 1},
    {"EXCALL_PUSH_STEP3", 1, 2, 1},
    {"EXCALL_POP_STEP1", 1, 2, 1},
    {"EXCALL_POP_STEP2", 1, 2, 1},
    {"EXCALL_POP_STEP3", 1, 2, 1},
    {"MOVPLAYREADY", 1, 2, 0},
    {"GRP_STRETCHMOVE", 0, 1, 0},
    {"GRP_FADE", 0, 1, 0},
    {"GRP_FLUSH_OLD", 0, 1, 0},
    {"GRP_BLINK_OLD", 0, 1, 0},
    {"GRP_SCROLL", 0, 1, 0},
    {"GRP_SHIFT", 0, 1, 0},
    {"GRP_SLIDE", 0, 1, 0},
    {"GRP_SHAKE", 0, 1, 0},
    {"EFFECT_FLUSH", 0, 2, 0},
    {"HIK_SCROLL", 0, 1, 0},
    {"QUAKEWAIT", 0, 1, 0},
    {"FULLQUAKEWAIT", 0, 1, 0},
    {"MPLAYWAIT", 0, 0, 0},
    {"MFADEWAIT", 0, 0, 0},
    {"PCMPLAYWAIT", 0, 0, 0},
    {"PCMFADEWAIT", 0, 0, 0},
    {"SEPLAYWAIT", 0, 0, 0},
    {"SEFADEWAIT", 0, 0, 0},
    {"KOEPLAYWAIT", 0, 0, 0},
    {"KOEFADEWAIT", 0, 0, 0},
    {"MOVPLAYWAIT", 0, 2, 0},
    {"PCMEVENTWAIT", 0, 0, 0},
    {"OBJANMWAIT", 0, 0, 0},
    {"OBJCHILDANMWAIT", 0, 0, 0},
    {"OBJEVEWAIT", 0, 0, 0},
    {"OBJCHILDEVEWAIT", 0, 0, 0},
    {"SERIALPDTANMWAIT", 0, 0, 0},
    {"HAIKEIANMWAIT", 0, 0, 0},
    {"", -1, -1, -1},
};

namespace {

// The text is Shift-JIS bytes. The literal is cut wherever a hex escape is followed by a letter
// from a to f or a digit, because the compiler would otherwise read that character as part of the
// escape: \x82 followed by d would become \x82d. Keep the cuts when editing this and the texts
// below.
const char kStackOverflowText[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x82o\x82q\x82n\x82"
    "b\x83X\x83^\x83"
    "b\x83N\x82\xaa%!d\x89\xf1\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";  // "■ＥＲＲ：ＰＲＯＣスタックが%!d回を超えました。"
const char kNoStepText[] =
    "\x96\xa2\x8f\x88\x97\x9d\x82\xcc\x83v\x83\x8d\x83Z\x83X\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82"
    "\xdc\x82\xb5\x82\xbd\x81"
    "B";  // "未処理のプロセスが発生しました。"
const char kNoStepCaption[] = "\x83G\x83\x89\x81[";  // "エラー"
const char kReturnMenuReason[] = "RETURNMENU\x96\xbd\x97\xdf";
const char kReturnSelPointReason[] = "RETURNSELPOINT\x96\xbd\x97\xdf";
const char kInterruptErrorCaption[] =
    "\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x8f\x88\x97\x9d\x82"
    "d\x82q\x82q";  // "割り込み処理ＥＲＲ"
const char kInterruptErrorCodeCaption[] =
    "\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x8f\x88\x97\x9d\x82"
    "d\x82q\x82q\x83R\x81[\x83h";  // "割り込み処理ＥＲＲコード"
const char kInterruptErrorCodeText[] = "Gvyk_event_loop_out_mod = %d";
// The interrupt scene tried to show text.
const char kInterruptTextOutputText[] =
    "\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x83\x8a\x83^\x81[\x83\x93 ( INTERRUPT_FARRETURN ) "
    "\x82\xf0\x8f\x88\x97\x9d\x82\xb7\x82\xe9\x91O\x82\xc9\x83"
    "C\x83x\x83\x93\x83g\x8f\x88\x97\x9d\x82\xf0\x94\xb2\x82\xaf\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n\x95\xb6\x8e\x9a\x82\xf0\x95\\\x8e\xa6\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xc4"
    "\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x82\xa9\x81H\n\n\x81\xa6\x8c\xbb\x8d\xdd\x83"
    "e\x83X\x83g\x92\x86\x82\xcc\x8b@\x94\\\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x97\\\x8a\xfa\x82\xb9\x82\xca\x83o\x83O\x82\xe0\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n";
// The interrupt scene used a command that leaves the event loop.
const char kInterruptCommandText[] =
    "\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x83\x8a\x83^\x81[\x83\x93 ( INTERRUPT_FARRETURN ) "
    "\x82\xf0\x8f\x88\x97\x9d\x82\xb7\x82\xe9\x91O\x82\xc9\x83"
    "C\x83x\x83\x93\x83g\x8f\x88\x97\x9d\x82\xf0\x94\xb2\x82\xaf\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x92\x86\x82\xc9\x8eg\x97p\x82\xb5\x82\xc4\x82\xcd\x83_"
    "\x83\x81\x82\xc8\x96\xbd\x97\xdf\x82\xf0\x8eg\x97p\x82\xb5\x82\xbd\x89\xc2\x94\\\x90\xab\x82"
    "\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n\n\x81\x9f\x8c\xbb\x8d\xdd\x82\xcc\x91\xce\x89\x9e\x82\xcd\x81"
    "A\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x96\xbd\x97\xdf\x81"
    "ABOXCOPY\x82\xc8\x82\xc7\x82\xcc\x83o\x83\x93\x83N\x95`\x89\xe6\x96\xbd\x97\xdf\x81"
    "A\x83t\x83\x89\x83O\x8f\x88\x97\x9d\x81"
    "A\x83W\x83\x83\x83\x93\x83v\x96\xbd\x97\xdf\x81"
    "A\x83R\x81[\x83\x8b\x96\xbd\x97\xdf\x82\xc5\x82\xb7\x81"
    "B\n\nBG / GRP / HAIKEI \x93\x99\x82\xcc\x83\x8f\x83"
    "C\x83v\x96\xbd\x97\xdf\x82\xcd\x8eg\x97p\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n\n\x81\x9f"
    "DISP\x96\xbd\x97\xdf\x82\xcc\x93\xae\x8d\xec\x82\xaa\x95\xcf\x82\xed\x82\xe8\x82\xdc\x82\xb7"
    "\x81"
    "B\n\x81@\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x8f\x88\x97\x9d\x82\xcd\x82\xbb\x82\xe0\x82\xbb\x82"
    "\xe0 DISP \x82\xcc\x83^\x83"
    "C\x83~\x83\x93\x83O\x82\xc5\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xcc\x82\xc5\x81"
    "AINTERRUPT_FARRETURN \x82\xb7\x82\xea\x82\xce\x97\xc7\x82\xa2\x82\xcc\x82\xc5\x81"
    "A\n\x81@\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x8f\x88\x97\x9d\x92\x86\x82\xc9 DISP "
    "\x82\xf0\x82\xb5\x82\xbd\x8f\xea\x8d\x87\x81"
    "AINTERRUPT_FARRETURN \x82\xc6\x93\xaf\x82\xb6\x93\xae\x8d\xec\x82\xc9\x82\xc8\x82\xe8\x82\xdc"
    "\x82\xb7\x81"
    "B\n\n\x81\x9f\x91\xbc\x82\xc9\x82\xe0\x8eg\x97p\x89\xc2\x94\\\x82\xc8\x96\xbd\x97\xdf\x82\xcd"
    "\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x82\xaa\x81"
    "A\x8a\xee\x96{\x93I\x82\xc9\x83"
    "C\x83x\x83\x93\x83g\x83\x8b\x81[\x83v\x82\xf0\x94\xb2\x82\xaf\x82\xc8\x82\xa2\x8f\x88\x97\x9d"
    "\x82\xc9\x8c\xc0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n\x81@\x8a\xc8\x92P\x82\xc9\x8c\xbe\x82\xa6\x82\xce\x81"
    "A\x83\x8f\x83"
    "C\x83v\x96\xbd\x97\xdf\x82\xe2\x8f\x88\x97\x9d\x91\xd2\x82\xbf\x96\xbd\x97\xdf\x82\xc8\x82\xc7"
    "\x82\xcd\x8eg\x97p\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n\x81@\x95\xb6\x8e\x9a\x95\\\x8e\xa6\x82\xe2\x91I\x91\xf0\x8e\x88\x82\xe0\x8eg\x97p\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n\n\x81\xa6\x8c\xbb\x8d\xdd\x83"
    "e\x83X\x83g\x92\x86\x82\xcc\x8b@\x94\\\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x97\\\x8a\xfa\x82\xb9\x82\xca\x83o\x83O\x82\xe0\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n";

// The frame class that the state step gives: -1 no scenario frame (no interrupt call), 0 a plain
// frame, 1 a frame that shows something, 2 a frame the debugger's capture skips.
enum FrameClass : int { kFrameNone = -1, kFramePlain = 0, kFrameShown = 1, kFrameNoCapture = 2 };

ProcStateRecord& Current() { return LiveStateBlock.procState; }
ProcStack& Stack() { return LiveStateBlock.procStack; }
// Reads the live block, not a copy: after a pop the same index gives a word of the state returned
// to.
int32_t Word(int n) { return Current().params.words[n]; }

// The transition's states share the words its command set.
void MoveToNextWipeState(int state) {
  // Passing null to SetProcState would clear word 0, so the block is handed back unchanged. The
  // sub-step still goes to 0.
  const ProcParams params = Current().params;
  SetProcState(state, &params);
}

// EVENT: the bytecode runs, and what it left behind decides the frame class.
int StepEvent() {
  // The script can replace the current state, so the state is read only after RunScript returns
  // and the checks below judge what it left behind.
  if (NopRequestFlag == 0) UpdateAllMsgWinGeometry();
  RunScript(LiveStateBlock.interpContext, LiveSceneRecord);
  if (PopupDeferred != 0) PopupFromLastFrame = 1;
  const int state = CurrentProcState();
  // A DISP entered by the script gets no class here. Its own step in the next frame returns
  // kFrameShown, and AfterRender pops it once that frame is rendered.
  if (QuitRequestFlag != 0 || state == kProcDisp) return kFrameNone;
  // Changed text is tested before the NOP states, so a frame with new text counts as shown even
  // when the script stopped in a NOP.
  if (MsgTextChanged != 0) {
    UpdateAllMsgWinGeometry();
    return kFrameShown;
  }
  if (state == kProcNopStartTime || state == kProcNopMessWaitStartTime) return kFrameNone;
  // A plain NOP suppresses the frame class only when it was requested or the display update mode
  // is nonzero; with both at 0 it falls through to a plain frame.
  if (state == kProcNop && (NopRequestFlag != 0 || LiveStateBlock.displayUpdateMode != 0)) {
    return kFrameNone;
  }
  UpdateAllMsgWinGeometry();
  return kFramePlain;
}

// A wait whose step runs between two window layouts and may take the input itself first.
int StepPolledWait(void (*step)(), bool* polled) {
  UpdateAllMsgWinGeometry();
  // The step is skipped in a frame where the poll consumed the input, so one key press or click is
  // not used twice. The flag set below then tells StepProcState not to poll again if the state it
  // finds has poll mode 2.
  if (PollWaitInput(1) == kPollTookNothing) step();
  UpdateAllMsgWinGeometry();
  *polled = true;
  return kFrameShown;
}

// For steps that change the windows themselves: the layout is brought up to date before the step
// and again after it, so the render that follows uses what the step changed.
int StepBetweenLayouts(void (*step)()) {
  UpdateAllMsgWinGeometry();
  step();
  UpdateAllMsgWinGeometry();
  return kFrameShown;
}

// Runs the step of the current state; returns the frame class.
int StepCurrentState(bool* polled) {
  // Most steps decide for themselves when to pop; the object, serial and HAIKEI waits return a
  // result and are popped here. A step may leave another state current, so callers must not assume
  // the state is the same afterwards.
  switch (CurrentProcState()) {
    case kProcNop:
    case kProcNopStartTime:
    case kProcNopMessWaitStartTime:
      // A NOP state ends at its own step. The state under it becomes current now but is first
      // stepped in the next frame.
      PopProcStateEx();
      return kFrameNone;
    case kProcEvent:
      return StepEvent();
    case kProcDisp:
      UpdateAllMsgWinGeometry();
      return kFrameShown;
    case kProcTimeWait:
      StepTimeWait(1);
      return kFramePlain;
    case kProcDontJumpTimeWait:
      StepTimeWait(0);
      return kFramePlain;
    case kProcCountTimeWait:
      StepCountWait();
      return kFramePlain;
    case kProcExCountTimeWait:
      StepExCountWait();
      return kFramePlain;
    case kProcTimeWaitKey:
      StepTimeKeyWait(1);
      return kFramePlain;
    case kProcDontJumpTimeWaitKey:
      StepTimeKeyWait(0);
      return kFramePlain;
    case kProcCountTimeWaitKey:
      StepCountKeyWait();
      return kFramePlain;
    case kProcExCountTimeWaitKey:
      StepExCountKeyWait();
      return kFramePlain;
    case kProcMouseWait:
      StepMouseWait();
      return kFramePlain;
    case kProcMouseWaitTime:
      StepMouseTimeWait();
      return kFramePlain;
    case kProcCursorAreaWait:
      StepCursorAreaWait();
      return kFramePlain;
    case kProcMsgKeyWait:
      return StepPolledWait(StepMsgKeyWait, polled);
    case kProcMsgDispWait:
      UpdateAllMsgWinGeometry();
      StepMsgDispWait();
      return kFramePlain;
    case kProcSel:
      return StepPolledWait(StepSel, polled);
    case kProcSelFlush:
      return StepBetweenLayouts(StepSelFlush);
    case kProcSelBtnObj:
      return StepPolledWait(StepSelBtnObj, polled);
    case kProcLoad: {
      // The words are copied before the pop because the pop overwrites the parameter block with
      // that of the state returned to. The pop comes before the load so that it cannot discard a
      // state the load makes current. The next three cases keep the same order.
      const int slot = Word(0), fade = Word(1);
      PopProcStateEx();
      LoadSaveSlotState(slot, false, false, fade);
      return kFrameNone;
    }
    case kProcSeenStart: {
      const int scene = Word(0), restart = Word(1);
      PopProcStateEx();
      StartSeenState(scene, restart);
      return kFrameNone;
    }
    case kProcReturnMenu: {
      const int w0 = Word(0), w1 = Word(1);
      PopProcStateEx();
      // Without an installed hook the state is still popped, so the command ends and the machine
      // does not stay in it.
      if (InterpreterShell.returnToMenu != nullptr)
        InterpreterShell.returnToMenu(kReturnMenuReason, w0, w1);
      return kFrameNone;
    }
    case kProcReturnSelPoint: {
      const int w0 = Word(0);
      PopProcStateEx();
      if (InterpreterShell.returnToPrevSel != nullptr) {
        InterpreterShell.returnToPrevSel(w0, kReturnSelPointReason);
      }
      return kFrameNone;
    }
    // Both fades return no frame class, so no interrupt call can start during them, and
    // StepProcState skips its own render for them.
    case kProcFadeIn:
      StepFadeInState(Word(0));
      return kFrameNone;
    case kProcFadeOut:
      StepFadeOutState();
      return kFrameNone;
    case kProcWaipReady:
    case kProcWaipDisp:
    case kProcMovPlayReady:
      // Their work follows the render.
      return CurrentProcState() == kProcMovPlayReady ? kFrameShown : kFrameNoCapture;
    case kProcWaipStart:
      // A wipe already marked done skips the start of its animations but still passes through
      // WAIP, where WipeEndStep is called. That happens from the next frame on, since AfterRender
      // looks at the state this frame began in, which is WAIP_START.
      if (WipeParams.done == 0) WipeStartAnims();
      MoveToNextWipeState(kProcWaip);
      return kFrameNone;
    case kProcWaip:
      WipeAnimStep();
      // The debugger's capture may end the transition early; that frame is not captured.
      if (CaptureState.running != 0 && WipeEndStep(1) != 0) return kFrameNoCapture;
      return kFrameShown;
    case kProcMessWindMove:
      return StepBetweenLayouts(StepMsgWinMove);
    case kProcMessWindErase:
      return StepBetweenLayouts(StepMsgWinErase);
    case kProcMessWindMsgBk:
      UpdateAllMsgWinGeometry();
      ProcessMsgBkWindowInput();
      HitTestKoeReplayIcons();
      StepMsgBkWindow();
      UpdateAllMsgWinGeometry();
      return kFrameShown;
    case kProcMessWindMsgBkMove:
      UpdateAllMsgWinGeometry();
      ProcessMsgBkWindowInput();
      StepMsgBkWindowMove();
      UpdateAllMsgWinGeometry();
      return kFrameShown;
    case kProcFullScreenMsgBk:
      StepFsMsgBk();
      return kFrameShown;
    case kProcMessWindAnm:
      UpdateAllMsgWinGeometry();
      StepMsgWinAnimState();
      return kFrameShown;
    case kProcBtnSelDesideAnm:
      UpdateAllMsgWinGeometry();
      StepSelDecideAnime();
      return kFrameShown;
    // The six EX-call steps return no frame class, which keeps the interrupt scene from running
    // between one step and the next.
    case kProcExCallPushStep1:
      StepExCallPush1();
      return kFrameNone;
    case kProcExCallPushStep2:
      StepExCallPush2();
      return kFrameNone;
    case kProcExCallPushStep3:
      StepExCallPush3();
      return kFrameNone;
    case kProcExCallPopStep1:
      StepExCallPop1();
      return kFrameNone;
    case kProcExCallPopStep2:
      StepExCallPop2();
      return kFrameNone;
    case kProcExCallPopStep3:
      StepExCallPop3();
      return kFrameNone;
    case kProcGrpStretchMove:
      StepGrpStretchMove();
      return kFrameShown;
    case kProcGrpFade:
      StepGrpFade();
      return kFrameShown;
    case kProcGrpFlushOld:
      StepGrpFlushOld();
      return kFrameShown;
    case kProcGrpBlinkOld:
      StepGrpBlinkOld();
      return kFrameShown;
    case kProcGrpScroll:
      StepGrpScroll();
      return kFrameShown;
    case kProcGrpShift:
      StepGrpShift();
      return kFrameShown;
    case kProcGrpSlide:
      StepGrpSlide();
      return kFrameShown;
    case kProcGrpShake:
      StepGrpShake();
      return kFrameShown;
    case kProcEffectFlush:
      StepEffectFlush();
      return kFrameShown;
    case kProcHikScroll:
      StepHikScroll();
      return kFrameShown;
    case kProcQuakeWait:
      StepQuakeWait(Word(0), Word(1));
      return kFrameShown;
    case kProcFullQuakeWait:
      StepFullQuakeWait(Word(0));
      return kFrameShown;
    case kProcMPlayWait:
      StepMPlayWaitState();
      return kFrameShown;
    case kProcMFadeWait:
      StepMFadeWaitState();
      return kFrameShown;
    case kProcPcmPlayWait:
      StepPcmPlayWaitState(Word(0), Word(1));
      return kFrameShown;
    case kProcPcmFadeWait:
      StepPcmFadeWaitState(Word(0));
      return kFrameShown;
    case kProcKoePlayWait:
      StepKoePlayWaitState(Word(0));
      return kFrameShown;
    case kProcMovPlayWait:
      StepMovPlayWaitState(Word(0));
      return kFrameShown;
    case kProcPcmEventWait:
      StepPcmEventWaitState(Word(0));
      return kFrameShown;
    case kProcObjAnmWait:
      // The command stores the object (-1 all) and the side (-1 both).
      if (StepObjAnmWait(Word(1), Word(0))) PopProcStateEx();
      return kFrameShown;
    case kProcObjChildAnmWait:
      // The command stores the parent, the side and the child (-1 all).
      if (StepObjChildAnmWait(Word(0), Word(1), Word(2))) PopProcStateEx();
      return kFrameShown;
    case kProcObjEveWait: {
      // The command stores code, sub, first, last, side and the key flag.
      int result = 0;
      // The step takes its arguments in another order than the words are stored. Words {7, 0, 10,
      // 20, 0, 1} (code 7, sub 0, first 10, last 20, side 0, key flag 1) are passed as 10, 20, 0,
      // 7, 0, 1.
      if (StepObjEveWait(Word(2), Word(3), Word(4), Word(0), Word(1), Word(5), &result)) {
        // The store register is written only when the wait ends. While the wait goes on, the local
        // result is dropped and the register keeps its value.
        LiveStateBlock.localVars.storeRegister = result;
        PopProcStateEx();
      }
      return kFrameShown;
    }
    case kProcObjChildEveWait: {
      // The command stores code, sub, parent, side, first, last and the key flag.
      int result = 0;
      // Same reordering with a parent: words {7, 0, 3, 0, 10, 20, 1} are passed as 3, 0, 10, 20,
      // 7, 0, 1.
      if (StepObjChildEveWait(Word(2), Word(3), Word(4), Word(5), Word(0), Word(1), Word(6),
                              &result)) {
        LiveStateBlock.localVars.storeRegister = result;
        PopProcStateEx();
      }
      return kFrameShown;
    }
    case kProcSerialPdtAnmWait:
      if (SerialPdtWaitStep(Word(0), Word(1))) PopProcStateEx();
      return kFrameShown;
    case kProcHaikeiAnmWait:
      if (HaikeiIsAnimWaiting(0) == 0) PopProcStateEx();
      return kFrameShown;
    default:
      // NONE, the sound-effect and voice-fade waits, and any number a loaded file may hold have
      // no step: the developer sees it every frame while it is current.
      ShowModalOkBox(kNoStepText, kNoStepCaption);
      return kFrameNone;
  }
}

const char* InterruptErrorText() {
  return CurrentProcState() == kProcMsgDispWait ? kInterruptTextOutputText : kInterruptCommandText;
}

// The interrupt scene runs once within this frame; it must end with its interrupt return.
void RunInterruptCall() {
  const int state = CurrentProcState();
  // Recorded before the state is replaced by EVENT below, since afterwards the interrupted wait
  // can only be found on the stack.
  InterruptedWaitKind = state == kProcMsgKeyWait  ? 1
                        : state == kProcSel       ? 2
                        : state == kProcSelBtnObj ? 3
                                                  : 0;
  // Cleared first, so that the value in the error box below was set during this call and not by an
  // earlier one.
  Gvyk_event_loop_out_mod = 0;
  InterruptReturnValue = LiveStateBlock.localVars.storeRegister;
  InterpContext& ctx = LiveStateBlock.interpContext;
  // Switches 1 and 2 of the scenario give the target of the call; switch 0 is the enable that
  // InterruptCallDue tests.
  FarCall(ctx, LiveSceneRecord, LiveStateBlock.interpreterSwitches[1],
          LiveStateBlock.interpreterSwitches[2], 0, kFarCallInterrupt);
  InterruptCallActive = 1;
  SkipInputsChanged = 1;
  // The interrupted state goes on the stack and EVENT runs in its place. The pop after the script
  // restores its number and words, but its sub-step comes back as 0.
  PushCurrentProcState();
  SetProcState(kProcEvent, nullptr);
  UpdateAllMsgWinGeometry();
  RunScript(ctx, LiveSceneRecord);
  UpdateAllMsgWinGeometry();
  // The plain pop is used on purpose of effect: PopProcStateEx would also release a deferred
  // special call and restart the auto timer, though the interrupted wait has not ended.
  PopProcState();
  // The interrupt return clears the flag while the script runs, so a zero here means the scene
  // finished properly and the frame goes on to its render.
  if (InterruptCallActive == 0) return;

  // The scene left the event loop without its interrupt return. The call is abandoned for good:
  // it would otherwise start again every frame into a stopped scene.
  if (DebugModeFlag != 0) {
    ShowModalOkBox(InterruptErrorText(), kInterruptErrorCaption);
    FormatString(SharedTextBuffer, kInterruptErrorCodeText, Gvyk_event_loop_out_mod);
    ShowModalOkBox(SharedTextBuffer, kInterruptErrorCodeCaption);
  }
  // Set with or without debug mode, although the boxes above appear only in debug mode.
  // InterruptCallDue reads it and starts no further call.
  InterruptErrorShown = 1;
  InterruptCallActive = 0;
  SkipInputsChanged = 1;
  LiveSceneRecord.stop = 1;
}

// Classes shown, plain and no-capture all allow the call; only kFrameNone forbids it.
// StepProcState has already turned plain into none when the display update mode is 2.
bool InterruptCallDue(int frameClass) {
  return frameClass != kFrameNone && LiveStateBlock.interpreterSwitches[0] != 0 &&
         InterruptSwitch != 0 && FatalErrorShown == 0 && InterruptErrorShown == 0;
}

// The work of the states that wait for a rendered frame, by the state the step started in.
void AfterRender(int stepState) {
  // Goes by the state the frame began in, not the current one. If the script enters DISP during an
  // EVENT frame, nothing happens here; the next frame begins in DISP, is rendered, and only then
  // is DISP popped.
  switch (stepState) {
    case kProcDisp:
      PopProcStateEx();
      break;
    case kProcWaipReady:
      // The transition is set up only after the READY frame has been rendered. The states then
      // advance one per frame: READY, DISP and START last one frame each, and WAIP repeats until
      // the wipe ends.
      WipeSetupByType();
      MoveToNextWipeState(kProcWaipDisp);
      break;
    case kProcWaipDisp:
      MoveToNextWipeState(kProcWaipStart);
      break;
    case kProcWaip:
      WipeEndStep(0);
      break;
    case kProcMovPlayReady:
      StepMovPlayReadyState();
      break;
    default:
      break;
  }
}

}  // namespace

const ProcStateInfo& ProcStateInfoOf(int state) {
  // The range check protects the array index, because the number may come from a loaded file. The
  // end row's -1 values match no case of the poll switch in StepProcState, so an unknown state is
  // not polled there.
  return state >= 0 && state < kProcStateCount ? ProcStateTable[state]
                                               : ProcStateTable[kProcStateCount];
}

int CurrentProcState() { return Current().state; }

bool IsBacklogProcState(int state) {
  return state == kProcMessWindMsgBk || state == kProcMessWindMsgBkMove ||
         state == kProcFullScreenMsgBk;
}

void SetProcState(int state, const ProcParams* params) {
  ProcStateRecord& current = Current();
  current.state = state;
  if (params != nullptr) {
    current.params = *params;
  } else {
    // Words 1 to 15 keep what the previous state left, so a state entered without a block may rely
    // on word 0 only.
    current.params.words[0] = 0;
  }
  current.subStep = 0;
}

// Starts from a copy of the current block, so words not given keep their old values:
// SetProcState1(5, kProcKoePlayWait) sets word 0 to 5 and leaves words 1 to 15 alone. The state is
// the last argument here and in SetProcState2.
void SetProcState1(int value, int state) {
  ProcParams params = Current().params;
  params.words[0] = value;
  SetProcState(state, &params);
}

void SetProcState2(int w0, int w1, int state) {
  ProcParams params = Current().params;
  params.words[0] = w0;
  params.words[1] = w1;
  SetProcState(state, &params);
}

// The fourth word follows the state in the argument list, so the state is not the last argument as
// it is in the shorter forms.
void SetProcState4(int w0, int w1, int w2, int state, int w3) {
  ProcParams params = Current().params;
  params.words[0] = w0;
  params.words[1] = w1;
  params.words[2] = w2;
  params.words[3] = w3;
  SetProcState(state, &params);
}

void SetObjChildAnmWait(int w0, int w1, int w2) {
  // SetProcState4 writes four words, so the present word 3 is passed back in to keep it unchanged.
  SetProcState4(w0, w1, w2, kProcObjChildAnmWait, Word(3));
}

void SetObjEveWait(int w0, int w1, int w2, int w3, int w4, int w5) {
  ProcParams params = Current().params;
  const int32_t words[] = {w0, w1, w2, w3, w4, w5};
  // Copies just the six given words, 24 bytes; words 6 to 15 stay as they were.
  std::memcpy(params.words, words, sizeof words);
  SetProcState(kProcObjEveWait, &params);
}

void SetObjChildEveWait(int w0, int w1, int w2, int w3, int w4, int w5, int w6) {
  ProcParams params = Current().params;
  const int32_t words[] = {w0, w1, w2, w3, w4, w5, w6};
  // Seven words, 28 bytes; words 7 to 15 stay as they were.
  std::memcpy(params.words, words, sizeof words);
  SetProcState(kProcObjChildEveWait, &params);
}

void PushProcState(int state, const ProcParams* params) {
  // Only the state number changes. The block in params goes to the stack entry, and the current
  // words and sub-step are left to the caller.
  Current().state = state;
  ProcStack& stack = Stack();
  // A loaded file may hold any count: only 0..31 leaves room for another entry.
  if (stack.count < 0 || stack.count >= kProcStackSize) {
    FormatString(SharedTextBuffer, kStackOverflowText, kProcStackSize);
    DebugMsgReport(SharedTextBuffer, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  stack.states[stack.count] = state;
  if (params != nullptr) {
    stack.params[stack.count] = *params;
  } else {
    // The other words of the entry keep what an earlier push left in that slot.
    stack.params[stack.count].words[0] = 0;
  }
  ++stack.count;
}

// Followed by SetProcState, this enters a wait over the current state. From EVENT with an empty
// stack, the push stores EVENT at index 0 and makes the count 1; setting TIMEWAIT changes only the
// current record; the later pop reads index 0, returns to EVENT and makes the count 0.
void PushCurrentProcState() {
  const ProcParams params = Current().params;
  PushProcState(Current().state, &params);
}

void PopProcState() {
  ProcStack& stack = Stack();
  ProcStateRecord& current = Current();
  // A count of 32 is valid here, unlike in the push, because it is lowered to 31 before it is used
  // as an index. An empty stack or a count outside the range is reset to 0 and the machine falls
  // back to EVENT, so the bytecode can go on.
  if (stack.count <= 0 || stack.count > kProcStackSize) {
    stack.count = 0;
    current.state = kProcEvent;
    current.params.words[0] = 0;
  } else {
    --stack.count;
    current.state = stack.states[stack.count];
    current.params = stack.params[stack.count];
  }
  current.subStep = 0;
}

void PopProcStateEx() {
  // The deferred request becomes pending exactly once, as its flag is cleared here. This does not
  // depend on which state the pop below returns to.
  if (SpecialCallDeferred != 0) {
    SpecialCallDeferred = 0;
    SkipInputsChanged = 1;
    SpecialCallPending = 1;
  }
  PopProcState();
  // Tested after the pop, because it concerns the state returned to and not the one that ended.
  if (CurrentProcState() == kProcMsgKeyWait) AutoTimerRestart = 1;
}

namespace {

// The fade-in presents its darkened copy in bank 30; bank 0 presented directly is presented
// through its current pixel pointer, which the frame's steps may have replaced.
void SelectPresentedAfterStep() {
  const ImageBankRecord& fadeBank = ImageBank[kBankFadeIn];
  // The state alone is not enough: with a zero handle there is no darkened copy to present, and
  // the rule for bank 0 applies instead.
  if (CurrentProcState() == kProcFadeIn && fadeBank.block.handle != 0) {
    PresentedBuffer = reinterpret_cast<const std::uint8_t*>(fadeBank.Pixels());
  } else if (ScreenTargetMode == kTargetBank0) {
    SelectScreenTarget(3);
  }
}

}  // namespace

void StepProcState() {
  // Kept from before the step, because the step may pop or replace the state, while the render
  // decision and AfterRender need the state the frame began in.
  const int stepState = CurrentProcState();
  bool polled = false;
  int frameClass = StepCurrentState(&polled);

  // Uses the state that is current after the step. If EVENT has just entered SEL, the mode is 2
  // and nothing has polled yet, so the poll happens here. If SEL stepped and stayed current, its
  // step already polled and this one is skipped.
  switch (ProcStateInfoOf(CurrentProcState()).inputPollMode) {
    case 0:
      PollWaitInput(0);
      break;
    case 2:
      if (!polled) PollWaitInput(0);
      break;
    default:
      break;
  }

  // Taken from the class before the next line can lower it, so a plain frame is still captured in
  // display update mode 2.
  DebugCaptureFrameFlag = frameClass == kFrameNoCapture ? 0 : 1;
  if (frameClass == kFramePlain && LiveStateBlock.displayUpdateMode == 2) frameClass = kFrameNone;

  // Comes before the render so that what the interrupt scene changes is part of this frame's
  // picture.
  if (InterruptCallDue(frameClass)) RunInterruptCall();

  // The fades render their own frames.
  if (stepState != kProcFadeIn && stepState != kProcFadeOut) RenderFrame();
  // Follows the render, and the request is cleared after the capture, so one request gives one
  // thumbnail.
  if (ThumbnailRequest != 0) {
    CaptureThumbnail(nullptr, 1);  // above the level-0 capture a special call takes
    ThumbnailRequest = 0;
  }
  SelectPresentedAfterStep();
  // The presented buffer was selected just above, so the debugger is told after this frame's
  // picture has been chosen.
  if (DebugModeFlag != 0 && CaptureState.running != 0) {
    TellDebugger(InterpreterDebugger.captureFrame);
  }
  AfterRender(stepState);
  // Selected a second time because AfterRender can change the current state or the transition, and
  // with it the buffer to present.
  SelectPresentedAfterStep();
}

}  // namespace sf
