#include "interpreter/flow/run_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/pack_archive.h"
#include "config/gameexe_config.h"
#include "graphics/screen_state.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/expressions.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_waits.h"
#include "platform/clock.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/wipes/wipe.h"
#include "text/msg_windows.h"
#include "text_commands/msg_printer.h"
#include "text_commands/multi_msg.h"
#include "text_commands/speaker_names.h"

namespace sf {

int Gvyk_event_loop_out_mod = 0;
int ScriptStopRequest = 0;
int QuitRequestFlag = 0;
int NopRequestFlag = 0;
int SceneTopFlag = 0;
int SlowRunCount = 0;
int FatalErrorShown = 0;
WarningImageSequenceRecord WarningImageSequence = {};

const char kBadMsgWindowText[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x83\x81\x83"
    "b\x83Z\x81[\x83W\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xcc\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
    "B";  // "■ＥＲＲ：メッセージウィンドウの番号が異常です。"

namespace {

const char kNoPositionText[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x8e\xc0\x8ds\x88\xca\x92u";  // "■ＥＲＲ：実行位置"
const char kSceneEndedText[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x81[\x83\x93\x82\xaa\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";  // "■ＥＲＲ：シーンが終了しました。"
const char kUnhandledText[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x96\xa2\x8f\x88\x97\x9d\x82\xcc\x83R\x83}\x83\x93\x83h";  // "■ＥＲＲ：未処理のコマンド"
const char kUnhandledCodeText[] = "Code = %03d : %03d : %05d";
const char kAssignFailedText[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x91\xe3\x93\xfc\x89\x89\x8eZ";  // "■ＥＲＲ：代入演算"
const char kGrpStackNoticeText[] =
    "\x81\x9f\x8am\x94"
    "F\x81"
    "F\x83O\x83\x89\x83t\x83"
    "B\x83"
    "b\x83N\x83X\x83^\x83"
    "b\x83N\x83I\x81[\x83o\x81[\x81i%d\x81j";  // "◆確認：グラフィックスタックオーバー（%d）"
const char kGrpStackNoticeComment[] =
    "\x81\xa6\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xaa\x90\xdd\x92\xe8\x82\xb3\x82\xea\x82\xc8\x82\xad\x82\xc8\x82\xe8\x82\xdc"
    "\x82\xb7\x81"
    "B\x81i\x88\xd3\x90}\x93I\x82\xc8\x82\xe0\x82\xcc\x82\xc5\x82\xa0\x82\xea\x82\xce\x81"
    "A\x96\xe2\x91\xe8\x82\xc8\x82\xa2\x82\xc5\x82\xb7\x81j";
const char kFatalErrorText[] =
    "\x82n\x82q\x82"
    "f\x83X\x83N\x83\x8a\x83v\x83g\x82\xcc\x8e\xc0\x8ds\x82\xf0\x8cp\x91\xb1\x82\xc5\x82\xab\x82"
    "\xc8"
    "\x82\xa2\x82"
    "d\x82q\x82q\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n\x81i\x81\xa6\x8f\xda\x82\xb5\x82\xad\x82\xcd\x83"
    "f\x83o\x83"
    "b\x83O\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xf0\x8eQ\x8f\xc6\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B\x81j";
const char kFatalErrorCaption[] =
    "\x82"
    "d\x82q\x82q";  // "ＥＲＲ"
const char kWarningImage[] = "___syseve_warning.g00";
const char kBlackImage[] = "___syseve_black.g00";

constexpr int kStepBudget = 10000;
constexpr uint32_t kBudgetMs = 1000;
// On the virtual clock (headless runs) time stands still within a frame, so a scene that loops
// without waiting would never reach the time budget: a run whose clock has not moved at all ends
// after this many steps instead.
constexpr int kStalledClockSteps = 20 * kStepBudget;
constexpr int kClockReadSteps = 16;
constexpr uint32_t kSlowRunMs = 100;
constexpr int kMaxSlowRuns = 3;
constexpr int kGrpStackLimit = 128;
constexpr int kWarningTransitionMs = 1000;
constexpr int kWarningWaitMs = 5000;
constexpr int kFoldNameG00 = 7;  // the G00 entry of the FOLDNAME kinds

// Notes when the graphics stack reached its limit; armed again when it is below.
int grpStackNoticeMade = 0;
// The system-menu switch while the warning images are shown.
int warningSavedMenuSwitch = 0;

void ReportError(const char* message, const char* comment = nullptr) {
  DebugMsgReport(message, comment, kDebugMsgError, kDebugMsgNoCategory);
}

// The scene cannot go on: it stops until a scene is loaded again.
void StopScene(SceneRecord& rec) {
  rec.stop = 1;
  ShowFatalScriptError();
}

int ReadU16(const uint8_t* p) { return p[0] | (p[1] << 8); }

bool HasBytes(const SceneRecord& rec, int count) {
  return rec.bytecode + rec.size - rec.cur >= count;
}

bool G00Exists(const char* name) {
  return FileOrPackEntryExists(name, kBaseSlotData, FoldNameKindSlot[kFoldNameG00],
                               KindPackSlot[kFoldNameG00]) != 0;
}

// One stage per step of the warning images shown once per run before the scenario's text.
void StepWarningImages() {
  WarningImageSequenceRecord& seq = WarningImageSequence;
  const int stage = seq.stage;
  switch (stage) {
    case 0:
      if (!G00Exists(kWarningImage) || !G00Exists(kBlackImage)) break;
      warningSavedMenuSwitch = SystemMenuSwitch;
      SystemMenuSwitch = 0;
      HaikeiShowByEffectNo(0, kWarningTransitionMs, kWarningImage, 0, 0, 0, 0, 0, 1);
      seq.stage = 1;
      break;
    case 1:
      RequestKeyResetFromInterpreter();
      SetTimeWait(kWarningWaitMs, kProcTimeWaitKey);
      seq.stage = 2;
      break;
    case 2:
      HaikeiShowByEffectNo(0, kWarningTransitionMs, kBlackImage, 0, 0, 0, 0, 0, 1);
      seq.stage = 3;
      break;
    case 3:
      SystemMenuSwitch = warningSavedMenuSwitch;
      seq.stage = 4;
      break;
    default:
      break;
  }
  if (seq.stage == stage) seq.done = 1;
}

void ClearCommandParamSlots() {
  for (CommandParam& slot : CommandParams) slot.str = MemBlock{};
}

void StoreOffset(InterpContext& ctx, const SceneRecord& rec) {
  ctx.offset = static_cast<int32_t>(rec.cur - rec.bytecode);
}

// The grp-stack notice of the debug bookkeeping after a step.
void NoteGrpStackOverflow() {
  if (LiveStateBlock.grpStackCount < kGrpStackLimit) {
    grpStackNoticeMade = 0;
    return;
  }
  if (grpStackNoticeMade != 0) return;
  grpStackNoticeMade = 1;
  FormatString(SharedTextBuffer, kGrpStackNoticeText, kGrpStackLimit);
  DebugMsgReport(SharedTextBuffer, kGrpStackNoticeComment, kDebugMsgNote, kDebugMsgNoCategory);
}

// PrepareTextOutput's work. true when the same preparation for a message character, with only
// that character's printing before it, would change nothing: the window is shown and used, no
// window is to be cleared, and a save point, if wanted, finds a window open (CheckTextPrepared).
bool PrepareText(InterpContext& ctx, SceneRecord& rec, int kind) {
  const int window = ctx.msgWindow;
  SceneTopFlag = 0;
  const bool savePoint = SavePointWanted(kind, rec);
  if (MsgWinIsExcluded(window) != 0) MsgWinReinclude(window);
  // The page a page key wait ended is cleared by the next text; until then the window counts as
  // empty.
  MsgWinDropClearMark(window);
  const bool showRequested = MsgWinHasShowRequest(window) != 0 && VoiceOnlyHideText == 0;
  const bool clearing = AnyMsgWinClearMode();
  if (clearing) StartNewMsgPage(0, 1);
  DropUnusedShowRequests();
  if (VoiceOnlyHideText == 0) ShowUsedMsgWins();
  if (showRequested) {
    if (MsgWinIsUsed(window) == 0) {
      MsgKeyPhase = 0;
      SkipInputsChanged = 1;
      MsgWinOpenWait = 1;
    }
    MsgWinRequestShow(window);
  }
  // Only a save point asks whether a window is open: every character comes here.
  const bool windowsOpen = savePoint && IsAnyMsgWinOpen(0) != 0;
  if (savePoint && !windowsOpen) {
    const int refusal = FindSavePointRefusal(kind);
    if (refusal == kSavePointAllowed) {
      StoreOffset(ctx, rec);
      TakeSavePoint(kind, nullptr);
    } else if (kind != kTextPrepareCommand && refusal >= kRefusedChildObject) {
      ReportSavePointRefusal(kind, refusal);
    }
  }
  if (!(savePoint && windowsOpen)) MsgWinMarkHoldsText(window);
  if (kind != kTextPrepareCommand && VoiceOnlyHideText == 0) ShowMsgWin(window);
  return kind == kTextPrepareMessage && !clearing && VoiceOnlyHideText == 0;
}

#ifndef NDEBUG
// Runs the preparation left out for a message character and stops the program unless it changed
// nothing: the actions it takes outside the windows (a save point, the backlog's store of a page,
// the skip key's latch) are ruled out first, then the windows' records and marks are compared.
void CheckTextPrepared(InterpContext& ctx, SceneRecord& rec) {
  const int window = ctx.msgWindow;
  const bool outside = (SavePointWanted(kTextPrepareMessage, rec) && IsAnyMsgWinOpen(0) == 0) ||
                       AnyMsgWinClearMode() || MsgWinWorks[window].used == 0;
  static unsigned char states[sizeof MsgWinStates];
  static unsigned char works[sizeof MsgWinWorks];
  std::memcpy(states, &MsgWinStates, sizeof states);
  std::memcpy(works, static_cast<const void*>(MsgWinWorks), sizeof works);
  const int marks[] = {SceneTopFlag,   MsgKeyPhase,       SkipInputsChanged,
                       MsgWinOpenWait, VoiceOnlyHideText, ctx.offset};
  const std::uint64_t masks[] = {MsgWinMayBeRequested, MsgWinMayHoldText};
  const bool repeatable = PrepareText(ctx, rec, kTextPrepareMessage);
  const int marksAfter[] = {SceneTopFlag,   MsgKeyPhase,       SkipInputsChanged,
                            MsgWinOpenWait, VoiceOnlyHideText, ctx.offset};
  const std::uint64_t masksAfter[] = {MsgWinMayBeRequested, MsgWinMayHoldText};
  if (!outside && repeatable && std::memcmp(states, &MsgWinStates, sizeof states) == 0 &&
      std::memcmp(works, static_cast<const void*>(MsgWinWorks), sizeof works) == 0 &&
      std::memcmp(marks, marksAfter, sizeof marks) == 0 &&
      std::memcmp(masks, masksAfter, sizeof masks) == 0) {
    return;
  }
  // The character would be printed without what a preparation would have done first.
  std::fprintf(stderr, "sunfable: text output of window %d taken as prepared, but is not\n",
               window);
  std::abort();
}
#endif

// A message character: the speaker name and name references come first outside quotes.
// With prepared, the character before prepared the output and the printer for this window and
// printed through, and nothing else ran since. true when this one printed through and both
// preparations stand for the next.
bool OutputMessageChar(InterpContext& ctx, SceneRecord& rec, int mode, bool prepared) {
#ifndef NDEBUG
  if (prepared) CheckTextPrepared(ctx, rec);
#endif
  const bool stands = prepared || PrepareText(ctx, rec, kTextPrepareMessage);
  if (mode == kPrintTwoByte && (rec.inQuote == 0 || InterruptCallActive != 0) &&
      MayBeginName(*rec.cur)) {
    if (HandleSpeakerName(ctx, rec) != 0 || ExpandNameVarRef(ctx, rec) != 0) return false;
  }
  if (IsMsgWinAnimating() != 0) {
    SetMsgWinPriority(ctx.msgWindow, kMsgWinFrontPriority);
    return false;
  }
  // The printer's preparation stands only when the text output's does as well.
  return PrintMessageChar(ctx, rec, mode, prepared) && stands;
}

// kStepPrinted: a message character's step (printed, or held back by the window or a wait);
// kStepPrintedPrepared: one printed through that leaves the output prepared for the next.
enum StepOutcome { kStepGoesOn, kStepPrinted, kStepPrintedPrepared, kStepLeaves };

// The bytecode ends at the position or inside the element there.
StepOutcome SceneEnded(SceneRecord& rec) {
  ReportError(kSceneEndedText);
  StopScene(rec);
  return kStepLeaves;
}

// One top-level element at the position. kStepLeaves when the run ends within the step.
// prepared: a message character there may take the text output as prepared.
StepOutcome RunElement(InterpContext& ctx, SceneRecord& rec, int* held, bool prepared) {
  const uint8_t b = *rec.cur;
  if (b == 0x0A) {
    do {
      if (!HasBytes(rec, 3)) return SceneEnded(rec);
      ctx.line = ReadU16(rec.cur + 1);
      rec.cur += 3;
    } while (HasBytes(rec, 1) && *rec.cur == 0x0A);
    if (DebugModeFlag != 0) ScriptLineHook(held);
    return kStepGoesOn;
  }
  if (b == '"') {
    PrepareTextOutput(ctx, rec, kTextPrepareMessage);
    if (IsMsgWinAnimating() != 0) {
      SetMsgWinPriority(ctx.msgWindow, kMsgWinFrontPriority);
    } else {
      ++rec.cur;
      rec.inQuote ^= 1;
    }
    return kStepGoesOn;
  }
  const bool textByte = rec.inQuote != 0 && InterruptCallActive == 0;
  if (!textByte) {
    switch (b) {
      case '@':
      case '!':
        if (!HasBytes(rec, 3)) return SceneEnded(rec);
        HandleReadMarker(ReadU16(rec.cur + 1), ctx.scene, b == '!' ? 1 : 0);
        rec.cur += 3;
        return kStepGoesOn;
      case '#':
        DispatchCommand(ctx, rec);
        SceneTopFlag = 0;
        if (UnhandledCommandFlag != 0) {
          FormatString(SharedTextBuffer, kUnhandledCodeText, CommandHeader.type,
                       CommandHeader.module, CommandHeader.opcode);
          ReportError(kUnhandledText, SharedTextBuffer);
          StopScene(rec);
          Gvyk_event_loop_out_mod = kExitUnhandled;
          return kStepLeaves;
        }
        FreeCommandParams(kCommandParamCount, CommandParams);
        return kStepGoesOn;
      case '$': {
        CodeCursor at{rec.cur, rec.bytecode + rec.size};
        if (ExecAssignment(at) == 0) {
          ReportError(kAssignFailedText);
          StopScene(rec);
          Gvyk_event_loop_out_mod = kExitAssignFailed;
          return kStepLeaves;
        }
        rec.cur = at.pos;
        return kStepGoesOn;
      }
      case ',':
        ++rec.cur;
        return kStepGoesOn;
      default:
        break;
    }
  }
  // A message character. A lead byte keeps its pair together, inside quotes as well.
  int mode = kPrintOneByte;
  if (b >= 0x80 && b <= 0xFD) {
    mode = kPrintTwoByte;
  } else if (textByte && b == '\\' && HasBytes(rec, 2) &&
             (rec.cur[1] == '\\' || rec.cur[1] == '"')) {
    mode = kPrintEscaped;
  }
  if (mode != kPrintOneByte && !HasBytes(rec, 2)) return SceneEnded(rec);
  SceneTopFlag = 0;
  return OutputMessageChar(ctx, rec, mode, prepared) ? kStepPrintedPrepared : kStepPrinted;
}

// The pending texts that print before the bytecode goes on. true when one printed.
bool PrintPendingText(InterpContext& ctx, SceneRecord& rec, int window) {
  if (MsgWinHasPendingName(window) != 0) {
    ContinuePendingMsgText(ctx, rec);
  } else if (rec.queuedText.handle != 0) {
    ContinueNameVarText(ctx, rec);
  } else if (IsMultiMsgActive() != 0) {
    if (StepMultiMsg(ctx, rec) == 0) FreeMultiMsg(LiveMultiMsg);
  } else {
    return false;
  }
  return true;
}

// The checks after a step: true when the run ends there, its exit noted.
bool RunEnds(SceneRecord& rec) {
  if (rec.stop != 0) {
    ShowFatalScriptError();
    Gvyk_event_loop_out_mod = kExitStopped;
    return true;
  }
  if (InterruptCallActive == 0 && Bank0ChangedFlag != 0 && LiveStateBlock.displayUpdateMode == 0 &&
      LiveStateBlock.procState.state == kProcEvent) {
    SetProcState(kProcDisp, nullptr);
  }
  if (QuitRequestFlag != 0) {
    Gvyk_event_loop_out_mod = kExitQuit;
    return true;
  }
  if (LiveStateBlock.procState.state != kProcEvent) {
    Gvyk_event_loop_out_mod = kExitStateChanged;
    return true;
  }
  if (ScriptStopRequest != 0) {
    Gvyk_event_loop_out_mod = kExitStopRequest;
    return true;
  }
  if (InterruptCallActive == 0 && IsMsgWinAnimating() != 0) {
    Gvyk_event_loop_out_mod = kExitMsgWinAnimating;
    return true;
  }
  return false;
}

// The run's budget is used up once kBudgetMs have passed. The clock is read at every step from
// kStepBudget on, and every few steps before it too, so that steps that each take long (saves,
// loads) cannot hold the frame for many seconds.
bool BudgetUsedUp(int steps, uint32_t budgetStart) {
  if (steps < kStepBudget && steps % kClockReadSteps != 0) return false;
  const uint32_t spent = platform::TimeGetTime() - budgetStart;
  return spent >= kBudgetMs || (spent == 0 && steps >= kStalledClockSteps);
}

}  // namespace

void StopAtSceneEnd(SceneRecord& rec) {
  ReportError(kSceneEndedText);
  rec.stop = 1;
}

void PrepareTextOutput(InterpContext& ctx, SceneRecord& rec, int kind) {
  PrepareText(ctx, rec, kind);
}

void RunScript(InterpContext& ctx, SceneRecord& rec) {
  if (rec.stop != 0 || rec.block.handle == 0) {
    Gvyk_event_loop_out_mod = kExitNotRun;
    return;
  }
  const uint32_t runStart = platform::TimeGetTime();
  ClearCommandParamSlots();
  SetScenePosition(rec, ctx);
  const uint32_t budgetStart = platform::TimeGetTime();
  int steps = 0;
  int held = 0;
  bool budgetEnded = false;
  UnhandledCommandFlag = 0;
  Bank0ChangedFlag = 0;
  NopRequestFlag = 0;
  ScriptStopRequest = 0;

  // The skip flags were worked out after the last step. Assignments and separators change only
  // variables and the position, nothing the flags are worked out from, so after one of them the
  // flags stand as they are (most steps of a busy scene are of these two kinds); after a command
  // or a message character they stand unless it wrote one of their inputs (SkipInputsChanged). Nor
  // can assignments and separators leave a line break or a text pending, move to another window, or
  // change what ends the run (the state, the requests, the windows' transitions): after one, what
  // the checks of the step before found stands too. (A deferred line break made before the element
  // moves only the window's text position.)
  bool skipFlagsCurrent = false;
  bool nothingPending = false;
  // The character before left the text output prepared for the next one, and only the checks
  // between two steps ran since: a run of plain characters prepares the output once. (Only a
  // command moves to another window or defers a line break.)
  bool outputPrepared = false;
  for (int window = ctx.msgWindow;; window = ctx.msgWindow) {
    if (!nothingPending) {
      if (window < 0 || window >= kMsgWinCount) {
        ReportError(kBadMsgWindowText);
        StopScene(rec);
        Gvyk_event_loop_out_mod = kExitBadMsgWindow;
        break;
      }
      if (MsgWinWorks[window].deferredLineBreak != 0) MsgWinDeferredLineBreak(window);
      if (rec.cur == nullptr) {
        ReportError(kNoPositionText);
        StopScene(rec);
        break;
      }
    }
    if (!HasBytes(rec, 1) || *rec.cur == 0) {
      SceneEnded(rec);
      break;
    }
    bool quietStep = false;
    bool markedStep = false;  // a step whose writes of the flags' inputs are marked
    const bool prepared = outputPrepared;
    outputPrepared = false;
    if (WarningImageSequence.done == 0) {
      StepWarningImages();
    } else if (InterruptCallActive != 0 || nothingPending || !PrintPendingText(ctx, rec, window)) {
      const bool code = rec.inQuote == 0 || InterruptCallActive != 0;
      quietStep = code && (*rec.cur == '$' || *rec.cur == ',');
      const bool commandStep = code && *rec.cur == '#';
      const StepOutcome outcome = RunElement(ctx, rec, &held, prepared);
      if (outcome == kStepLeaves) break;
      markedStep = commandStep || outcome == kStepPrinted || outcome == kStepPrintedPrepared;
      outputPrepared = outcome == kStepPrintedPrepared;
    }

    if (DebugModeFlag != 0) {
      AfterScriptStep();
      quietStep = false;
    }
    const bool checksStand = skipFlagsCurrent && quietStep;
    nothingPending = quietStep;
    if (!checksStand && RunEnds(rec)) break;
    // Interrupt scenes count too: one that loops without waiting, or waits on an animating
    // window, would otherwise hold the frame for ever. It ends as an interrupt call that left the
    // event loop; the state that it interrupted stays as it was.
    if (BudgetUsedUp(++steps, budgetStart)) {
      if (InterruptCallActive == 0) SetProcState(kProcNop, nullptr);
      Gvyk_event_loop_out_mod = kExitBudget;
      budgetEnded = true;
      break;
    }
    if (!checksStand) {
      if (!skipFlagsCurrent || !markedStep || SkipInputsChanged != 0) {
        UpdateSkipFlags();
      } else {
#ifndef NDEBUG
        CheckSkipFlagsCurrent();
#endif
      }
    }
    skipFlagsCurrent = true;
  }

  if (rec.cur != nullptr) StoreOffset(ctx, rec);
  FreeCommandParams(kCommandParamCount, CommandParams);
  const uint32_t elapsed = platform::TimeGetTime() - runStart;
  if (elapsed <= kSlowRunMs) {
    if (SlowRunCount > 0) --SlowRunCount;
  } else if (!budgetEnded && SlowRunCount < kMaxSlowRuns &&
             !(DebugModeFlag != 0 && CaptureState.running != 0) && held == 0) {
    ++SlowRunCount;
    LiveStateBlock.clockState.clockAdvanceValid = 0;
  }
}

void AfterScriptStep() {
  TellDebugger(InterpreterDebugger.refreshAllFlagWindows, 0);
  TellDebugger(InterpreterDebugger.refreshCallVarInfo, 0);
  if (LiveStateBlock.debugMsgSuppression[1] > 0) --LiveStateBlock.debugMsgSuppression[1];
  NoteGrpStackOverflow();
}

void ScriptLineHook(int* held) {
  const int pump = ShowSourceDebuggerLineFromInterpreter(0);
  if (SourceDebuggerHold != 0) {
    *held = 1;
    if (InterpreterShell.runDebugHoldLoop != nullptr) InterpreterShell.runDebugHoldLoop();
  } else if (pump != 0 && InterpreterShell.pumpDebugMessages != nullptr) {
    InterpreterShell.pumpDebugMessages();
  }
}

void ShowFatalScriptError() {
  if (DebugModeFlag == 0 || FatalErrorShown != 0) return;
  ShowModalOkBox(kFatalErrorText, kFatalErrorCaption);
  FatalErrorShown = 1;
}

void CopyPosMarker(const uint8_t* source, int size, int offset, uint8_t* destination) {
  std::memset(destination, 0, kPosMarkerSize);
  if (source == nullptr || offset < 0 || offset >= size) return;
  const int available = size - offset < kPosMarkerSize ? size - offset : kPosMarkerSize;
  std::memcpy(destination, source + offset, static_cast<size_t>(available));
}

void BlankMarkerOperands(uint8_t* marker) {
  for (int i = 0; i < kPosMarkerSize; ++i) {
    if (marker[i] != 0x0A && marker[i] != '@' && marker[i] != '!') continue;
    for (int k = i + 1; k <= i + 2 && k < kPosMarkerSize; ++k) marker[k] = 0;
    i += 2;
  }
}

}  // namespace sf
