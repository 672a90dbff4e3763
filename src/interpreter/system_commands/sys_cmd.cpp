/*
 * Runs opcodes 0 to 199 of the system commands and supplies the lookup, parameter reading, frame
 * yield and switch table that the other handlers share. FindSysCmdHandler maps an opcode to its
 * handler, which reads operands with ReadSysCmdParams and then works on LiveStateBlock, the timers
 * or the process state. Waits do not block inside a handler: they change the process state and
 * return. Results go to the store register, and an opcode without a branch raises
 * UnhandledCommandFlag.
 */
#include "interpreter/system_commands/sys_cmd.h"

#include <algorithm>

#include "base/clocks.h"
#include "base/sjis_string.h"
#include "base/timers.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/waits.h"
#include "text/msg_windows.h"

namespace sf {

namespace {

// Opcodes from here on pass without effect.
constexpr int kSysCmdIgnoredFrom = 4000;

// The handlers of 0-1899 by hundred; 900-999 and 1900-1999 have none.
constexpr CommandHandler kHundredHandlers[19] = {
    ExecSysCmd0,    ExecSysCmd100,  ExecSysCmd200,  ExecSysCmd300,  ExecSysCmd400,
    ExecSysCmd500,  ExecSysCmd600,  ExecSysCmd700,  ExecSysCmd800,  nullptr,
    ExecSysCmd1000, ExecSysCmd1100, ExecSysCmd1200, ExecSysCmd1300, ExecSysCmd1400,
    ExecSysCmd1500, ExecSysCmd1600, ExecSysCmd1700, ExecSysCmd1800};

// Reads no operands and raises no flag, which sets these opcodes apart from those whose handler is
// null.
void IgnoreCommand(InterpContext&, SceneRecord&, int) {}

void Unhandled() { UnhandledCommandFlag = 1; }

enum SysCmd0Opcode : int {
  kSetSubtitle = 0,
  kFrameSleep = 1,
  kGetSubtitle = 2,
};

// The pacing sleep that opcode 1 asks for, in ms.
constexpr int kFrameSleepMs = 5;

// Opcodes 100 to 107: the wait state, whether a key reset comes first, and what skipping does
// (0 waits anyway, 1 does nothing, 2 gives SR = 0).
struct TimeWaitForm {
  int state;
  bool keyReset;
  int underSkip;
};
// Indexed by opcode - 100, so row order is part of the meaning: 103 takes row 3, a wait that
// skipping cannot replace and that asks for no key reset.
constexpr TimeWaitForm kTimeWaits[] = {
    {kProcTimeWait, false, 1},           {kProcTimeWaitKey, true, 2},
    {kProcTimeWaitKey, false, 2},        {kProcDontJumpTimeWait, false, 0},
    {kProcDontJumpTimeWaitKey, true, 0}, {kProcDontJumpTimeWaitKey, false, 0},
};

// Opcodes 180 to 185 by the same rules.
constexpr TimeWaitForm kTextWaits[] = {
    {kProcTimeWait, false, 1},
    {kProcTimeWaitKey, false, 2},
    {kProcTimeWaitKey, false, 2},
    {kProcDontJumpTimeWait, false, 0},
    {kProcDontJumpTimeWaitKey, false, 0},
    {kProcDontJumpTimeWaitKey, false, 0},
};

// True when skipping stands in for the wait; the command then does not wait.
bool SkippedBySkip(const TimeWaitForm& form) {
  // Form 2 answers 0 here because the wait that would otherwise give the result never starts; form
  // 1 leaves the register untouched.
  if (form.underSkip == 0 || SkipTimeWaits == 0) return false;
  if (form.underSkip == 2) SetStoreRegister(0);
  return true;
}

void TimeWait(SceneRecord& rec, int opcode) {
  // Read before the skip test, so the scene's position passes the operand even when no wait
  // follows.
  ReadSysCmdParams(rec, "$");
  const TimeWaitForm& form = kTimeWaits[opcode - 100];
  if (SkippedBySkip(form)) return;
  // Comes after the skip test, so a skipped wait requests no reset, and before the wait begins.
  if (form.keyReset) RequestKeyResetFromInterpreter();
  SetTimeWait(CommandParams[0].value, form.state);
}

// 106 and 107: a key wait without a time limit.
void KeyWait(bool keyReset) {
  if (keyReset) RequestKeyResetFromInterpreter();
  // Uses the same state as opcodes 104 and 105 but sets it directly, so the timer entry is
  // restarted here from WaitClock. Skipping is not consulted.
  ActiveWaitTimers.timers[kTimeWaitTimer] = {WaitClock, 0, 0};
  // The current state is pushed before SetProcState replaces it; in the other order the wait
  // itself would be saved.
  PushCurrentProcState();
  const ProcParams cleared{};
  SetProcState(kProcDontJumpTimeWaitKey, &cleared);
}

void TextWait(int opcode) {
  const TimeWaitForm& form = kTextWaits[opcode - 180];
  if (SkippedBySkip(form)) {
    // The page's character count is cleared here because a skipped wait never reaches SetTextWait.
    MsgPageCharCount = 0;
    return;
  }
  SetTextWait(form.state);
}

}  // namespace

int TimerStartSyncFlag = 0;

// The thresholds are tested from the top down. Below 2000 the hundred is the index: 1234 gives 12
// and so ExecSysCmd1200, 950 gives the null entry 9, and 1950 gives 19, past the table's end. The
// test for opcode >= 0 is needed because -50 / 100 truncates to 0 and would pick ExecSysCmd0.
CommandHandler FindSysCmdHandler(int opcode) {
  if (opcode >= kSysCmdIgnoredFrom) return IgnoreCommand;
  if (opcode >= 3000) return ExecSysCmd3000;
  if (opcode >= 2000) return ExecSysCmd2000;
  const int hundred = opcode / 100;
  return opcode >= 0 && hundred < static_cast<int>(std::size(kHundredHandlers))
             ? kHundredHandlers[hundred]
             : nullptr;
}

// The cursor carries the end of the bytecode as its limit. Each call reads on from rec.cur, so a
// command must read its operands once, with its full signature.
void ReadSysCmdParams(SceneRecord& rec, const char* signature) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  rec.cur = at.pos;
}

void YieldSysCmdFrame(int state) {
  // Returning here leaves the process state unchanged, so the caller's command simply completes
  // without a yield.
  if (state != kProcDisp && InterruptCallActive != 0) return;
  PushCurrentProcState();
  const ProcParams cleared{};
  SetProcState(state, &cleared);
}

// The first row that lists the opcode wins. Stored values are always 0 or 1 (a set with 5 stores
// 1), and only the set form reads an operand. The -1 entries cannot match, since handled opcodes
// are not negative.
bool RunSysCmdSwitch(SceneRecord& rec, int opcode, std::span<const SysCmdSwitch> switches) {
  for (const SysCmdSwitch& s : switches) {
    int32_t& field = LiveStateBlock.*s.field;
    if (opcode == s.on || opcode == s.off) {
      field = opcode == s.on ? 1 : 0;
    } else if (opcode == s.set) {
      ReadSysCmdParams(rec, "$");
      field = CommandParams[0].value != 0 ? 1 : 0;
    } else if (opcode == s.get) {
      SetStoreRegister(field);
    } else {
      continue;
    }
    return true;
  }
  return false;
}

// Integer division drops the remainder before the clamp: 127 becomes 120, 1234 becomes 500 and -7
// becomes 0.
int QuantizeCharTime(int n) { return std::clamp(n / 10 * 10, 0, 500); }

// Works likewise in hundreds: 1999 becomes 1900 and 12345 becomes 10000.
int QuantizeExtraTime(int n) { return std::clamp(n / 100 * 100, 0, 10000); }

void ExecSysCmd0(InterpContext&, SceneRecord& rec, int) {
  switch (CommandHeader.opcode) {
    case kSetSubtitle:
      ReadSysCmdParams(rec, "S");
      StrCopyBounded(CommandParams[0].Text(), LiveStateBlock.gameSubtitle,
                     sizeof LiveStateBlock.gameSubtitle);
      // Must follow the copy, so that the title update finds the new subtitle in place.
      UpdateWindowTitleFromInterpreter();
      break;
    case kFrameSleep:
      RequestFrameWaitFromInterpreter(kFrameSleepMs);
      break;
    case kGetSubtitle:
      ReadSysCmdParams(rec, "&");
      // The "&" operand is a variable reference, so its index and bank say where the text is
      // written.
      WriteStrVar(CommandParams[0].index, LiveStateBlock.gameSubtitle, CommandParams[0].bank);
      break;
    default:
      Unhandled();
      break;
  }
}

// Numbers in the gaps between the ranges, such as 108, 127 or 194, fall through to Unhandled.
void ExecSysCmd100(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (opcode >= 100 && opcode <= 105) {
    TimeWait(rec, opcode);
  } else if (opcode == 106 || opcode == 107) {
    KeyWait(opcode == 106);
  } else if (opcode >= 110 && opcode <= 126) {
    ExecTimerCmd(rec, opcode);
  } else if (opcode >= 130 && opcode <= 171) {
    ExecInputCmd(rec, opcode);
  } else if (opcode >= 180 && opcode <= 185) {
    TextWait(opcode);
  } else if (opcode == 190) {
    ReadSysCmdParams(rec, "$");
    LiveStateBlock.textWaitSwitch = CommandParams[0].value != 0 ? 1 : 0;
  } else if (opcode == 191) {
    ReadSysCmdParams(rec, "$");
    // The rounded value is what is kept, so after 191 with 127, opcode 196 reports 120.
    LiveStateBlock.textWaitCharTime = QuantizeCharTime(CommandParams[0].value);
  } else if (opcode == 192) {
    ReadSysCmdParams(rec, "$");
    LiveStateBlock.textWaitExtraTime = QuantizeExtraTime(CommandParams[0].value);
  } else if (opcode == 195) {
    SetStoreRegister(LiveStateBlock.textWaitSwitch);
  } else if (opcode == 196) {
    SetStoreRegister(LiveStateBlock.textWaitCharTime);
  } else if (opcode == 197) {
    SetStoreRegister(LiveStateBlock.textWaitExtraTime);
  } else {
    Unhandled();
  }
}

}  // namespace sf
