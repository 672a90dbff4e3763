/*
 * Checks two sets of timers and counters, one per clock, and the separate wait timers. In each
 * frame the clocks advance first and the step functions then bring the tables up to date, applying
 * change flags once. Saving before a special call and restoring after it must hide the time that
 * passed in between. All this state is global, so the fixture sets the clocks and then resets the
 * tables, which take their stamps from the clocks.
 */
#include "base/timers.h"

#include <gtest/gtest.h>

#include "base/clocks.h"

namespace sf {
namespace {

class TimersTest : public testing::Test {
 protected:
  void SetUp() override {
    // The two clocks start far apart, so a stamp taken from the wrong one shows up at once.
    WaitClock = 1000;
    AnimClock = -5000;
    ActiveWaitTimers = {};
    ResetTimersAndCounters();
  }
  void TearDown() override { WaitClock = AnimClock = 0; }

  // One frame of both clocks followed by the frame step of the tables.
  static void RunFrame(std::int32_t ms) {
    WaitClock += ms;
    AnimClock += ms;
    StepTimers();
    StepCounters();
  }

  static void ExpectUnset(const AnimValue& c, std::int32_t clock, std::int32_t selector) {
    EXPECT_EQ(c.end, -99999);
    EXPECT_EQ(c.current, -99999);
    EXPECT_EQ(c.start, -99999);
    EXPECT_EQ(c.endA, -99999);
    EXPECT_EQ(c.endB, -99999);
    EXPECT_EQ(c.type, kAnimStopped);
    EXPECT_EQ(c.stamp, clock);
    EXPECT_EQ(c.elapsed, 0u);
    EXPECT_EQ(c.duration, 0u);
    EXPECT_EQ(c.clock, selector);
  }
};

TEST_F(TimersTest, ResetLeavesTimersAtZeroAndCountersUnset) {
  // Dirties values, flags and a counter in both sets first, so that the checks cannot pass on
  // state that was already clear.
  LiveTimerTable.sets[kAnimClockSet][9].value = 77;
  TimerChangeFlags[kWaitClockSet][3] = kTimerRestart;
  CounterChangeFlags[kAnimClockSet][4] = kTimerKeepValue;
  AnimValueSet(LiveCounterTable.sets[kWaitClockSet][0], 1, 2, kAnimOnWaitClock, 3, 4, kAnimLoop);
  ResetTimersAndCounters();
  for (int n = 0; n < kTimerCount; ++n) {
    EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][n].stamp, 1000);
    EXPECT_EQ(LiveTimerTable.sets[kAnimClockSet][n].stamp, -5000);
    EXPECT_EQ(LiveTimerTable.sets[kAnimClockSet][n].value, 0);
    EXPECT_EQ(TimerChangeFlags[kWaitClockSet][n], kTimerNoChange);
    EXPECT_EQ(CounterChangeFlags[kAnimClockSet][n], kTimerNoChange);
  }
  for (int n = 0; n < kCounterCount; ++n) {
    ExpectUnset(LiveCounterTable.sets[kWaitClockSet][n], 1000, kAnimOnWaitClock);
    ExpectUnset(LiveCounterTable.sets[kAnimClockSet][n], -5000, kAnimOnAnimClock);
  }
}

TEST_F(TimersTest, FrameStepFollowsTheClocksAndAppliesChangeFlags) {
  WaitClock += 40;  // set A's clock runs ahead of set B's
  RunFrame(10);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][0].value, 50);
  EXPECT_EQ(LiveTimerTable.sets[kAnimClockSet][0].value, 10);

  LiveTimerTable.sets[kWaitClockSet][1].value = 500;
  TimerChangeFlags[kWaitClockSet][1] = kTimerRestart;
  LiveTimerTable.sets[kAnimClockSet][2].value = 700;
  TimerChangeFlags[kAnimClockSet][2] = kTimerKeepValue;
  // The flags win over the 20 ms of this frame: the restarted timer reads 0 and the kept one stays
  // at 700. Both flags are then cleared, so the next 5 ms count normally and give 5 and 705.
  RunFrame(20);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][1].value, 0);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][1].stamp, WaitClock);
  EXPECT_EQ(LiveTimerTable.sets[kAnimClockSet][2].value, 700);
  EXPECT_EQ(TimerChangeFlags[kWaitClockSet][1], kTimerNoChange);
  EXPECT_EQ(TimerChangeFlags[kAnimClockSet][2], kTimerNoChange);
  RunFrame(5);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][1].value, 5);
  EXPECT_EQ(LiveTimerTable.sets[kAnimClockSet][2].value, 705);
}

TEST_F(TimersTest, CounterRestartFlagStartsItAgainOnItsClock) {
  AnimValue& counter = LiveCounterTable.sets[kWaitClockSet][7];
  // The negative time makes the type linear although a loop is asked for. After the restart, 500
  // ms bring the value to 50 of 100, so the run lasts 1000 ms.
  AnimValueSet(counter, 0, 100, kAnimOnWaitClock, -1000, 100, kAnimLoop);
  EXPECT_EQ(counter.type, kAnimLinear);
  CounterChangeFlags[kWaitClockSet][7] = kTimerRestart;
  RunFrame(300);
  EXPECT_EQ(counter.stamp, WaitClock);
  EXPECT_EQ(counter.current, 0);
  RunFrame(500);
  AnimValueStep(counter);
  EXPECT_EQ(counter.current, 50);
}

TEST_F(TimersTest, ExCallTimeCountsForNeitherTimersNorCounters) {
  RunFrame(250);
  AnimValue& counter = LiveCounterTable.sets[kAnimClockSet][0];
  AnimValueSet(counter, 0, 1000, kAnimOnAnimClock, 1000, 0, kAnimLinear);
  RunFrame(200);
  AnimValueStep(counter);
  ASSERT_EQ(counter.current, 200);
  const std::int32_t timerA = LiveTimerTable.sets[kWaitClockSet][0].value;
  const std::int32_t timerB = LiveTimerTable.sets[kAnimClockSet][0].value;
  ASSERT_EQ(timerA, 450);

  SaveTimersForExCall();
  for (int frame = 0; frame < 100; ++frame) RunFrame(30);  // three seconds in the EX call
  // Overwrites the live counter during the call, so the later 200 can only come from the saved
  // copy.
  AnimValueSet(counter, 5, 6, kAnimOnAnimClock, 10, 0, kAnimLinear);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][0].value, timerA + 3000);
  RestoreTimersAfterExCall();

  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][0].value, timerA);
  EXPECT_EQ(LiveTimerTable.sets[kAnimClockSet][0].value, timerB);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][0].stamp, WaitClock);
  EXPECT_EQ(CounterChangeFlags[kAnimClockSet][0], kTimerKeepValue);
  // A frame of 0 ms lets the step apply the keep-value flag set by the restore. The 3000 ms of the
  // call are then left out, and the next 100 ms take the counter from 200 to 300.
  RunFrame(0);
  AnimValueStep(counter);
  EXPECT_EQ(counter.current, 200);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][0].value, timerA);
  RunFrame(100);
  AnimValueStep(counter);
  EXPECT_EQ(counter.current, 300);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][0].value, timerA + 100);
}

TEST_F(TimersTest, ASecondReturnWithoutAPushRestoresUnsetCounters) {
  RunFrame(100);
  AnimValueSet(LiveCounterTable.sets[kWaitClockSet][1], 0, 50, kAnimOnWaitClock, 500, 0,
               kAnimLinear);
  SaveTimersForExCall();
  RestoreTimersAfterExCall();
  EXPECT_EQ(LiveCounterTable.sets[kWaitClockSet][1].end, 50);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][5].value, 100);

  RunFrame(40);
  // The first restore used up the saved state, so this one brings back unset counters and timers
  // at 0.
  RestoreTimersAfterExCall();
  // The stamp is 1100, the clock at the first restore, and not the present 1140: the unset values
  // were prepared back then.
  ExpectUnset(LiveCounterTable.sets[kWaitClockSet][1], 1100, kAnimOnWaitClock);
  ExpectUnset(LiveCounterTable.sets[kAnimClockSet][1], -4900, kAnimOnAnimClock);
  EXPECT_EQ(LiveTimerTable.sets[kWaitClockSet][5].value, 0);
}

TEST_F(TimersTest, WaitTimersSkipTheTimeOfASpecialCall) {
  WaitTimer& wait = ActiveWaitTimers.timers[kTimeWaitTimer];
  wait = {WaitClock, 2000, 0};
  WaitClock += 300;
  AdvanceWaitTimer(wait);
  EXPECT_EQ(wait.elapsed, 300);

  SaveWaitTimers();
  WaitClock += 5000;
  // Lets the live timer take in the 5000 ms, so the restore has to bring back 300 and not merely
  // move the clock stamp. The reference still points at the active timer and sees the restored
  // values.
  AdvanceWaitTimer(wait);
  ActiveWaitTimers.timers[kMouseWaitTimer].elapsed = 9;
  RestoreWaitTimers();

  EXPECT_EQ(wait.elapsed, 300);
  EXPECT_EQ(wait.target, 2000);
  for (const WaitTimer& timer : ActiveWaitTimers.timers) EXPECT_EQ(timer.lastClock, WaitClock);
  EXPECT_EQ(ActiveWaitTimers.timers[kMouseWaitTimer].elapsed, 0);
  WaitClock += 50;
  AdvanceWaitTimer(wait);
  EXPECT_EQ(wait.elapsed, 350);
}

}  // namespace
}  // namespace sf
