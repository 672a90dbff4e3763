// The scenario's clocked state: the interpreter's four wait timers, and two sets of 256 timers
// and 256 counters (set A on WaitClock, set B on AnimClock) that survive an EX call without
// counting the time spent inside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/anim_value.h"

namespace sf {

inline constexpr int kTimerCount = 256;
inline constexpr int kCounterCount = 256;

// Index of a timer or counter set.
enum TimerSet : int {
  kWaitClockSet = 0,  // set A
  kAnimClockSet = 1,  // set B
};

struct WaitTimer {
  std::int32_t lastClock;  // WaitClock at the last update
  std::int32_t target;     // ms
  std::int32_t elapsed;    // ms
};

// The users of the four wait timers.
enum WaitTimerId : int {
  kTimeWaitTimer = 0,
  kMessageDisplayTimer = 1,
  kMessageKeyLimitTimer = 2,
  kMouseWaitTimer = 3,
};

struct WaitTimers {
  WaitTimer timers[4];
};
static_assert(sizeof(WaitTimers) == 48);

struct TimerEntry {
  std::int32_t stamp;  // the set's clock at the last update
  std::int32_t value;  // elapsed ms
};

// The saved part of the timers: stamps and values of set A, then of set B.
struct TimerTable {
  TimerEntry sets[2][kTimerCount];
};
static_assert(sizeof(TimerTable) == 4096);
static_assert(offsetof(TimerTable, sets[1]) == 2048);

// The saved part of the counters: set A, then set B.
struct CounterTable {
  AnimValue sets[2][kCounterCount];
};
static_assert(sizeof(CounterTable) == 20480);
static_assert(offsetof(CounterTable, sets[1]) == 10240);

// Change flags of timers and counters: set by the timer and counter commands, applied and
// cleared by the next frame step.
enum TimerChange : std::int32_t {
  kTimerNoChange = 0,
  kTimerRestart = 1,    // timer: restart from 0; counter: restart from its start value
  kTimerKeepValue = 2,  // restart the clock stamp only, keeping the value
};

// Advanced by the interpreter's waits; set aside during a special call.
extern WaitTimers ActiveWaitTimers;

// What the count waits compare: per set (TimerSet), the timer number and its target value in ms.
// The timer commands write them; the count-wait steps read them.
struct CountWaitParams {
  std::int32_t timer[2];
  std::int32_t target[2];
};
extern CountWaitParams CountWait;
// Written by the timer and counter commands and by the frame step; both live in the save state
// block, which binds these references to its regions.
extern TimerTable& LiveTimerTable;
extern CounterTable& LiveCounterTable;
extern std::int32_t TimerChangeFlags[2][kTimerCount];
extern std::int32_t CounterChangeFlags[2][kCounterCount];

// Adds the wait clock's movement since the last update to a wait timer.
void AdvanceWaitTimer(WaitTimer& timer);

// Around a special call: the copy keeps the wait timers, and the restore restarts their clocks so
// that the time of the call does not count.
void SaveWaitTimers();
void RestoreWaitTimers();

void ResetWaitClockTimers();
void ResetAnimClockTimers();
void RestoreWaitClockTimers();
void RestoreAnimClockTimers();

void ResetWaitClockCounters();
void ResetAnimClockCounters();
void ClearSavedWaitClockCounters();
void ClearSavedAnimClockCounters();
void SaveWaitClockCounters();
void SaveAnimClockCounters();
void RestoreWaitClockCounters();
void RestoreAnimClockCounters();

// The whole sequences of the game-system initialisation and release, of an EX-call push and of
// the EX-call return.
void ResetTimersAndCounters();
void SaveTimersForExCall();
void RestoreTimersAfterExCall();

// The per-frame updates: every timer of both sets follows its clock or applies its change flag;
// every counter applies its change flag.
void StepTimers();
void StepCounters();

}  // namespace sf
