/*
 * Measures elapsed time by adding clock differences since a stored stamp, so renewing a stamp
 * without adding drops that stretch of time. Commands leave change flags, which StepTimers and
 * StepCounters apply and then clear. The EX-call functions copy both tables aside and write them
 * back: timers get a fresh stamp at once, counters get a flag that leaves the stamp to the next
 * step. Wait timers have a separate copy of their own for special calls.
 */
#include "base/timers.h"

#include "base/clocks.h"
#include "base/maths.h"

namespace sf {

WaitTimers ActiveWaitTimers = {};
CountWaitParams CountWait = {};
std::int32_t TimerChangeFlags[2][kTimerCount] = {};
std::int32_t CounterChangeFlags[2][kCounterCount] = {};

namespace {

// What an EX call sets aside; only one level of EX call is kept.
struct ExCallCopies {
  std::int32_t timerValues[2][kTimerCount];
  AnimValue counters[2][kCounterCount];
};
ExCallCopies exCallCopies = {};

WaitTimers specialCallWaitTimers = {};

constexpr std::int32_t kUnsetCounterValue = -99999;

std::int32_t SetClock(int set) { return set == kWaitClockSet ? WaitClock : AnimClock; }

// The clock kind is stored in the counter itself because StepCounters later picks the clock from
// that field, not from the set index.
AnimValue UnsetCounter(int set) {
  AnimValue v{};
  v.end = v.current = v.start = v.endA = v.endB = kUnsetCounterValue;
  v.type = kAnimStopped;
  v.stamp = SetClock(set);
  v.clock = set == kWaitClockSet ? kAnimOnWaitClock : kAnimOnAnimClock;
  return v;
}

void ResetTimers(int set) {
  const std::int32_t now = SetClock(set);
  for (int n = 0; n < kTimerCount; ++n) {
    TimerChangeFlags[set][n] = kTimerNoChange;
    // The stamp has to be the current clock: with an older one, the next StepTimers would add the
    // whole gap to the fresh 0.
    LiveTimerTable.sets[set][n] = {now, 0};
  }
}

void ClearSavedTimers(int set) {
  for (std::int32_t& saved : exCallCopies.timerValues[set]) saved = 0;
}

void SaveTimers(int set) {
  for (int n = 0; n < kTimerCount; ++n) {
    // The stamp is left out because the restore gives the timer a new one.
    exCallCopies.timerValues[set][n] = LiveTimerTable.sets[set][n].value;
  }
}

void RestoreTimers(int set) {
  const std::int32_t now = SetClock(set);
  for (int n = 0; n < kTimerCount; ++n) {
    // A timer saved at 500 comes back as 500 stamped now; if the next step runs 16 ms later it
    // reads 516, however long the call lasted.
    LiveTimerTable.sets[set][n] = {now, exCallCopies.timerValues[set][n]};
  }
  // The copy is used up here: a second restore with no save in between sets the timers of this set
  // to 0.
  ClearSavedTimers(set);
}

void ResetCounters(int set) {
  const AnimValue unset = UnsetCounter(set);
  for (int n = 0; n < kCounterCount; ++n) {
    CounterChangeFlags[set][n] = kTimerNoChange;
    LiveCounterTable.sets[set][n] = unset;
  }
}

void ClearSavedCounters(int set) {
  const AnimValue unset = UnsetCounter(set);
  for (AnimValue& saved : exCallCopies.counters[set]) saved = unset;
}

void SaveCounters(int set) {
  for (int n = 0; n < kCounterCount; ++n) {
    exCallCopies.counters[set][n] = LiveCounterTable.sets[set][n];
  }
}

// The change flag makes the next frame step move the stamps to the clock of that frame.
void RestoreCounters(int set) {
  for (int n = 0; n < kCounterCount; ++n) {
    LiveCounterTable.sets[set][n] = exCallCopies.counters[set][n];
    // This also replaces a restart still pending for the slot, which would discard the restored
    // value.
    CounterChangeFlags[set][n] = kTimerKeepValue;
  }
  ClearSavedCounters(set);
}

}  // namespace

void AdvanceWaitTimer(WaitTimer& timer) {
  // Needs the previous lastClock, so the stamp may move only after this line. A second call at the
  // same clock reading adds nothing.
  timer.elapsed = WrapAdd(timer.elapsed, WrapSub(WaitClock, timer.lastClock));
  timer.lastClock = WaitClock;
}

void SaveWaitTimers() { specialCallWaitTimers = ActiveWaitTimers; }

void RestoreWaitTimers() {
  ActiveWaitTimers = specialCallWaitTimers;
  for (WaitTimer& timer : ActiveWaitTimers.timers) timer.lastClock = WaitClock;
}

void ResetWaitClockTimers() { ResetTimers(kWaitClockSet); }
void ResetAnimClockTimers() { ResetTimers(kAnimClockSet); }
void RestoreWaitClockTimers() { RestoreTimers(kWaitClockSet); }
void RestoreAnimClockTimers() { RestoreTimers(kAnimClockSet); }

void ResetWaitClockCounters() { ResetCounters(kWaitClockSet); }
void ResetAnimClockCounters() { ResetCounters(kAnimClockSet); }
void ClearSavedWaitClockCounters() { ClearSavedCounters(kWaitClockSet); }
void ClearSavedAnimClockCounters() { ClearSavedCounters(kAnimClockSet); }
void SaveWaitClockCounters() { SaveCounters(kWaitClockSet); }
void SaveAnimClockCounters() { SaveCounters(kAnimClockSet); }
void RestoreWaitClockCounters() { RestoreCounters(kWaitClockSet); }
void RestoreAnimClockCounters() { RestoreCounters(kAnimClockSet); }

void ResetTimersAndCounters() {
  ResetWaitClockTimers();
  // The saved copies are cleared too, so that a later restore cannot bring back values from before
  // the reset.
  ClearSavedTimers(kWaitClockSet);
  ResetAnimClockTimers();
  ClearSavedTimers(kAnimClockSet);
  ResetWaitClockCounters();
  ClearSavedWaitClockCounters();
  ResetAnimClockCounters();
  ClearSavedAnimClockCounters();
}

void SaveTimersForExCall() {
  SaveTimers(kWaitClockSet);
  SaveTimers(kAnimClockSet);
  SaveWaitClockCounters();
  SaveAnimClockCounters();
}

void RestoreTimersAfterExCall() {
  RestoreWaitClockTimers();
  RestoreAnimClockTimers();
  RestoreWaitClockCounters();
  RestoreAnimClockCounters();
}

void StepTimers() {
  for (int set = 0; set < 2; ++set) {
    const std::int32_t now = SetClock(set);
    for (int n = 0; n < kTimerCount; ++n) {
      TimerEntry& timer = LiveTimerTable.sets[set][n];
      std::int32_t& flag = TimerChangeFlags[set][n];
      // With value 200, stamp 1000 and now 1016, a restart gives 0, a kept value stays 200 and no
      // flag gives 216.
      if (flag == kTimerRestart) {
        timer.value = 0;
      } else if (flag != kTimerKeepValue) {
        timer.value = WrapAdd(timer.value, WrapSub(now, timer.stamp));
      }
      // The stamp moves in all three cases; otherwise the time skipped by a flag would be added
      // one step later.
      timer.stamp = now;
      flag = kTimerNoChange;
    }
  }
}

void StepCounters() {
  for (int set = 0; set < 2; ++set) {
    for (int n = 0; n < kCounterCount; ++n) {
      AnimValue& counter = LiveCounterTable.sets[set][n];
      std::int32_t& flag = CounterChangeFlags[set][n];
      if (flag == kTimerRestart) {
        AnimValueRestart(counter);
      } else if (flag == kTimerKeepValue) {
        counter.stamp = ReadAnimClock(counter.clock);
      }
      flag = kTimerNoChange;
    }
  }
}

}  // namespace sf
