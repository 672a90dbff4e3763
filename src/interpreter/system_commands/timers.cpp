// The timer and frame-counter commands of module 1:4: 110 to 116 and 120 to 126 on the timers,
// 500 to 534 and 600 to 630 on the counters. Set A runs on WaitClock, set B on AnimClock; the
// commands of set B are those of set A moved by 10 (timers) or 20 (counters).
#include "base/timers.h"

#include <algorithm>
#include <cstdint>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

namespace {

enum TimerOpcode : int {
  kTimerRestartCmd = 0,
  kTimerCountWait = 1,
  kTimerCountWaitKeyReset = 2,
  kTimerCountWaitKey = 3,
  kTimerRead = 4,
  kTimerCompare = 5,
  kTimerSet = 6,
};

enum CounterOpcode : int {
  kCounterStartFirst = 0,  // 0 to 4: the easing type
  kCounterStartLast = 4,
  kCounterStep = 10,
  kCounterStepListed = 11,
  kCounterStepAll = 12,
  kCounterStop = 13,
  kCounterStopAll = 14,
};

// The commands act at once at a frame boundary; elsewhere they wait for one.
bool ActsAtOnce() { return TimerStartSyncFlag != 0 || InterruptCallActive != 0; }

std::int32_t SetClock(int set) { return set == kWaitClockSet ? WaitClock : AnimClock; }

bool InRange(std::int32_t n, int count) {
  return static_cast<std::uint32_t>(n) < static_cast<std::uint32_t>(count);
}

void NoteTimerUse(int set, int n) {
  if (DebugModeFlag == 0) return;
  if (set == kWaitClockSet) {
    TellDebugger(InterpreterDebugger.noteCountInfoUse, n);
  } else {
    TellDebugger(InterpreterDebugger.noteExCountInfoUse, n);
  }
}

void NoteCounterChange(int set, int n) {
  if (DebugModeFlag == 0) return;
  if (set == kWaitClockSet) {
    TellDebugger(InterpreterDebugger.noteFrameInfoChange, n);
  } else {
    TellDebugger(InterpreterDebugger.noteExFrameInfoChange, n);
  }
}

// The parameters of a timer command by overload: overload 0 reads the first (the timer 0 forms
// give only the value), overload 1 the second form. value gets the value parameter, n the timer.
// False for an overload the command does not have.
bool ReadTimerParams(SceneRecord& rec, bool numberFirst, std::int32_t* value, std::int32_t* n) {
  const int overload = CommandHeader.overload;
  if (overload != 0 && overload != 1) return false;
  *value = 0;
  *n = 0;
  if (numberFirst) {
    // Restart and read: overload 0 names the timer, overload 1 means timer 0.
    if (overload == 0) {
      ReadSysCmdParams(rec, "$");
      *n = CommandParams[0].value;
    }
    return true;
  }
  ReadSysCmdParams(rec, overload == 0 ? "$" : "$$");
  *value = CommandParams[0].value;
  if (overload == 1) *n = CommandParams[1].value;
  return true;
}

void RestartTimer(int set, int n) {
  TimerEntry& timer = LiveTimerTable.sets[set][n];
  if (ActsAtOnce()) {
    timer = {SetClock(set), 0};
    return;
  }
  TimerChangeFlags[set][n] = kTimerRestart;
  YieldSysCmdFrame(kProcNopStartTime);
}

void SetTimer(int set, int n, std::int32_t value) {
  TimerEntry& timer = LiveTimerTable.sets[set][n];
  if (ActsAtOnce()) {
    timer = {SetClock(set), value};
    return;
  }
  timer.value = value == 0 ? 1 : value;
  TimerChangeFlags[set][n] = kTimerKeepValue;
  YieldSysCmdFrame(kProcNopStartTime);
}

void StartCountWait(int set, int n, std::int32_t ms, int state, bool keyReset) {
  std::int32_t target = std::max(ms, 0);
  if (DebugModeFlag != 0 && CaptureState.running != 0) {
    target = std::max(target, MinTimeWait);
  }
  CountWait.timer[set] = n;
  CountWait.target[set] = target;
  if (keyReset) RequestKeyResetFromInterpreter();
  PushCurrentProcState();
  const ProcParams cleared{};
  SetProcState(state, &cleared);
}

AnimValue& Counter(int set, int c) { return LiveCounterTable.sets[set][c]; }

// Set A's counters run on WaitClock, set B's on AnimClock.
std::int32_t CounterClock(int set) {
  return set == kWaitClockSet ? kAnimOnWaitClock : kAnimOnAnimClock;
}

// Starts counter c; returns whether it now waits for the next frame step to restart it.
bool StartCounter(int set, std::int32_t c, std::int32_t start, std::int32_t end,
                  std::int32_t duration, int type) {
  if (!InRange(c, kCounterCount)) return false;
  NoteCounterChange(set, c);
  AnimValueSet(Counter(set, c), start, end, CounterClock(set), duration, start, type);
  if (ActsAtOnce()) return false;
  CounterChangeFlags[set][c] = kTimerRestart;
  return true;
}

// A counter that still runs toward its end; loops and back-and-forth runs never finish and do not
// count.
bool StillMoving(const AnimValue& v) {
  const std::int32_t type = AnimTypeOf(v);
  return (type == kAnimLinear || type == kAnimQuarticAccelerate ||
          type == kAnimQuarticDecelerate) &&
         v.current != v.end;
}

void StopCounter(int set, int c, std::int32_t value) {
  AnimValue& v = Counter(set, c);
  v.end = v.current = v.start = v.endA = v.endB = value;
  v.type = kAnimStopped;
  v.stamp = SetClock(set);
  v.clock = CounterClock(set);
  v.elapsed = 0;
  v.duration = 0;
}

// The group forms: the header's argument count of groups between the list's brackets, each read
// by a signature that ends in "@" and handed to each before the next is read.
template <typename Each>
void ForEachParamGroup(SceneRecord& rec, const char* signature, int slots, Each each) {
  const int groups = CommandHeader.argCount;
  if (groups <= 0) return;
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  if (!at.AtEnd()) ++at.pos;
  for (int group = 0; group < groups; ++group) {
    ReadMoreCommandParams({CommandParams, static_cast<size_t>(slots)}, at, signature);
    each();
    FreeCommandParams(slots, CommandParams);
  }
  ReadMoreCommandParams({}, at, "");
  rec.cur = at.pos;
}

// Steps counter c when it is in range; whether it still moves.
bool StepCounterIfValid(int set, std::int32_t c) {
  if (!InRange(c, kCounterCount)) return false;
  NoteCounterChange(set, c);
  AnimValue& v = Counter(set, c);
  AnimValueStep(v);
  return StillMoving(v);
}

}  // namespace

void ExecTimerCmd(SceneRecord& rec, int opcode) {
  const int set = opcode >= 120 ? kAnimClockSet : kWaitClockSet;
  const int op = opcode - (set == kAnimClockSet ? 120 : 110);
  const bool numberFirst = op == kTimerRestartCmd || op == kTimerRead;
  std::int32_t value = 0;
  std::int32_t n = 0;
  if (op > kTimerSet || !ReadTimerParams(rec, numberFirst, &value, &n)) {
    UnhandledCommandFlag = 1;
    return;
  }
  const bool valid = InRange(n, kTimerCount);
  if (valid) NoteTimerUse(set, n);
  switch (op) {
    case kTimerRestartCmd:
      if (valid) RestartTimer(set, n);
      break;
    case kTimerCountWait:
      if (valid) {
        StartCountWait(set, n, value,
                       set == kWaitClockSet ? kProcCountTimeWait : kProcExCountTimeWait, false);
      }
      break;
    case kTimerCountWaitKeyReset:
    case kTimerCountWaitKey:
      if (valid) {
        StartCountWait(set, n, value,
                       set == kWaitClockSet ? kProcCountTimeWaitKey : kProcExCountTimeWaitKey,
                       op == kTimerCountWaitKeyReset);
      }
      break;
    case kTimerRead:
      SetStoreRegister(valid ? LiveTimerTable.sets[set][n].value : 0);
      break;
    case kTimerCompare: {
      const auto target = static_cast<std::uint32_t>(std::max(value, 0));
      SetStoreRegister(
          valid && target < static_cast<std::uint32_t>(LiveTimerTable.sets[set][n].value) ? 1 : 0);
      break;
    }
    case kTimerSet:
      // A developer's tool: outside debug mode the parameters are read and nothing happens.
      if (valid && DebugModeFlag != 0) SetTimer(set, n, value);
      break;
    default:
      break;
  }
}

void ExecSysCmd500(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int set = opcode >= 520 ? kAnimClockSet : kWaitClockSet;
  const int op = opcode - (set == kAnimClockSet ? 520 : 500);
  const int overload = CommandHeader.overload;
  switch (op) {
    case kCounterStepListed: {
      bool moving = false;
      ForEachParamGroup(rec, "$@", 1,
                        [&] { moving |= StepCounterIfValid(set, CommandParams[0].value); });
      SetStoreRegister(moving ? 1 : 0);
      return;
    }
    case kCounterStepAll: {
      NoteCounterChange(set, -1);
      int moving = 0;
      for (int c = 0; c < kCounterCount && moving == 0; ++c) {
        AnimValue& v = Counter(set, c);
        AnimValueStep(v);
        if (StillMoving(v)) moving = 1;
      }
      SetStoreRegister(moving);
      return;
    }
    default:
      break;
  }
  if (op >= kCounterStartFirst && op <= kCounterStartLast) {
    ReadSysCmdParams(rec, "$$$$");
    if (StartCounter(set, CommandParams[0].value, CommandParams[1].value, CommandParams[2].value,
                     CommandParams[3].value, op)) {
      YieldSysCmdFrame(kProcNopStartTime);
    }
  } else if (op == kCounterStep) {
    ReadSysCmdParams(rec, "$");
    const std::int32_t c = CommandParams[0].value;
    if (!InRange(c, kCounterCount)) return;
    NoteCounterChange(set, c);
    AnimValue& v = Counter(set, c);
    AnimValueStep(v);
    SetStoreRegister(v.current);
  } else if (op == kCounterStop && (overload == 0 || overload == 1)) {
    ReadSysCmdParams(rec, overload == 0 ? "$" : "$$");
    const std::int32_t c = CommandParams[0].value;
    if (!InRange(c, kCounterCount)) return;
    NoteCounterChange(set, c);
    StopCounter(set, c, overload == 1 ? CommandParams[1].value : 0);
  } else if (op == kCounterStopAll && (overload == 0 || overload == 1)) {
    std::int32_t value = 0;
    if (overload == 0) {
      ReadSysCmdParams(rec, "$");
      value = CommandParams[0].value;
    }
    NoteCounterChange(set, -1);
    for (int c = 0; c < kCounterCount; ++c) StopCounter(set, c, value);
  } else {
    UnhandledCommandFlag = 1;
  }
}

void ExecSysCmd600(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int set = opcode >= 620 ? kAnimClockSet : kWaitClockSet;
  const int op = opcode - (set == kAnimClockSet ? 620 : 600);
  if (op >= kCounterStartFirst && op <= kCounterStartLast) {
    bool marked = false;
    ForEachParamGroup(rec, "$$$$@", 4, [&] {
      marked |= StartCounter(set, CommandParams[0].value, CommandParams[1].value,
                             CommandParams[2].value, CommandParams[3].value, op);
    });
    if (marked) YieldSysCmdFrame(kProcNopStartTime);
  } else if (op == kCounterStep) {
    bool moving = false;
    ForEachParamGroup(rec, "$%@", 2, [&] {
      const std::int32_t c = CommandParams[0].value;
      if (!InRange(c, kCounterCount)) return;
      moving |= StepCounterIfValid(set, c);
      WriteIntVar(LiveLocalVars(), Counter(set, c).current, CommandParams[1].index,
                  CommandParams[1].bank);
    });
    SetStoreRegister(moving ? 1 : 0);
  } else {
    UnhandledCommandFlag = 1;
  }
}

}  // namespace sf
