#include "base/anim_value.h"

#include <gtest/gtest.h>

#include "audio/sound_fader.h"
#include "base/clocks.h"
#include "base/maths.h"

namespace sf {
namespace {

class AnimValueTest : public testing::Test {
 protected:
  void SetUp() override { ResetClocks(); }
  void TearDown() override { ResetClocks(); }
  static void ResetClocks() {
    WaitClock = AnimClock = FaderClock = 0;
    WaitClockCompanion = AnimClockCompanion = 0;
  }

  AnimValue v{};
};

TEST_F(AnimValueTest, LoopCoversTheWholeRangeOncePerDuration) {
  AnimClock = 5000;
  AnimValueSet(v, 0, 359, kAnimOnAnimClock, 3600, 0, kAnimLoop);
  AnimClock += 360;
  AnimValueStep(v);
  EXPECT_EQ(v.current, 36);
  EXPECT_EQ(v.stamp, 5360);
  EXPECT_EQ(AnimValueEval(v, 3599), 359);
  EXPECT_EQ(AnimValueEval(v, 3600), 0);
  EXPECT_EQ(v.elapsed, 0u);  // the wrapped time is kept
  EXPECT_EQ(AnimValueEval(v, 3600 + 1800), 180);
}

TEST_F(AnimValueTest, BackAndForthStartsAtTheOtherEndAndTurns) {
  AnimValueSet(v, 0, 10, kAnimOnAnimClock, 1000, 20, kAnimBackAndForth);
  EXPECT_EQ(AnimValueEval(v, 0), 20);
  EXPECT_EQ(AnimValueEval(v, 500), 15);
  EXPECT_EQ(AnimValueEval(v, 1000), 10);  // reached end A: now heads for end B
  EXPECT_EQ(v.end, 20);
  AnimClock += 500;
  AnimValueStep(v);
  EXPECT_EQ(v.current, 15);  // halfway back
  EXPECT_EQ(AnimValueEval(v, 1000), 20);
  EXPECT_EQ(v.end, 10);
}

TEST_F(AnimValueTest, EvaluatesEachEasingType) {
  const struct {
    std::int32_t type, start, end, duration;
    std::uint32_t elapsed;
    std::int32_t value;
  } cases[] = {
      {kAnimLinear, 0, 100, 1000, 250, 25},
      {kAnimLinear, 100, 0, 1000, 250, 75},
      {kAnimLinear, 0, -100, 1000, 333, -33},  // truncated toward zero
      {kAnimLinear, 0, 100, 1000, 4000, 100},
      {kAnimLinear, 0, 100, -1000, 250, 25},  // the duration's sign is dropped
      {kAnimLinear, 0, 100, 0, 0, 100},
      {kAnimQuarticAccelerate, 0, 150, 100, 50, 41},
      {kAnimQuarticAccelerate, 0, 150, 100, 100, 150},
      {kAnimQuarticDecelerate, 0, 150, 100, 50, 141},
      {kAnimQuarticDecelerate, 0, 150, 100, 150, 150},
      {7, 0, 100, 1000, 500, 50},          // unknown types are linear
      {kAnimLoop, 0, 100, 1000, 500, 50},  // equal ends: runs once, linearly
      {kAnimLoop, 0, 100, 1000, 1500, 100},
      {kAnimLinear, INT32_MIN, INT32_MAX, 1000, 500, -1},
      // Only the low byte is the type: saves may hold other bytes beside it.
      {0x0100 | kAnimQuarticDecelerate, 0, 150, 100, 50, 141},
      {0x7F0000 | kAnimQuarticAccelerate, 0, 150, 100, 50, 41},
  };
  for (const auto& c : cases) {
    AnimValueSet(v, c.start, c.end, kAnimOnAnimClock, c.duration, c.type == kAnimLoop ? c.end : 0,
                 c.type);
    EXPECT_EQ(AnimValueEval(v, c.elapsed), c.value)
        << "type " << c.type << " at " << c.elapsed << " ms";
    EXPECT_EQ(v.current, c.value);
  }
}

TEST_F(AnimValueTest, StoppedValueIsFrozenAtItsStart) {
  for (const std::int32_t type : {std::int32_t{kAnimStopped}, 0x0200 | kAnimStopped}) {
    AnimClock = 0;
    AnimValueSet(v, 5, 50, kAnimOnAnimClock, 100, 70, type);
    EXPECT_EQ(v.end, 5);
    EXPECT_EQ(v.endA, 5);
    EXPECT_EQ(v.endB, 5);
    AnimClock += 60;
    AnimValueStep(v);
    EXPECT_EQ(v.current, 5) << type;
    EXPECT_EQ(v.stamp, 0);
    EXPECT_EQ(v.elapsed, 0u);
  }
}

// Evaluated from fields filled directly, as the object motions do: a held value keeps its start
// until the end.
TEST_F(AnimValueTest, EvaluatesTheTypesAtTheStartTheMiddleAndTheEnd) {
  const struct {
    std::int32_t type;
    std::int32_t at[3];  // elapsed 0, 500 and 1000 of 1000 ms
  } cases[] = {{kAnimLinear, {10, 55, 100}},
               {kAnimLoop, {10, 60, 10}},
               {kAnimBackAndForth, {0, 50, 100}},
               {kAnimStopped, {10, 10, 100}}};
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) {
      AnimValue w{};
      w.start = 10;
      w.end = w.endA = 100;
      w.type = c.type;
      w.duration = 1000;
      EXPECT_EQ(AnimValueEval(w, static_cast<std::uint32_t>(i * 500)), c.at[i])
          << "type " << c.type << " at " << i * 500 << " ms";
    }
  }
}

TEST_F(AnimValueTest, StepsAgainstTheClockOfItsSelector) {
  const struct {
    std::int32_t selector;
    std::uint32_t elapsed;
  } cases[] = {
      {kAnimOnAnimClock, 300}, {kAnimOnWaitClock, 200}, {kAnimOnFaderClock, 400}, {9, 300}};
  for (const auto& c : cases) {
    // Each step crosses the wrap of the clocks.
    WaitClock = AnimClock = FaderClock = INT32_MAX - 99;
    AnimValueSet(v, 0, 1000, c.selector, 1000, 0, kAnimLinear);
    WaitClock = WrapAdd(WaitClock, 200);
    AnimClock = WrapAdd(AnimClock, 300);
    FaderClock = WrapAdd(FaderClock, 400);
    AnimValueStep(v);
    EXPECT_EQ(v.elapsed, c.elapsed) << c.selector;
    EXPECT_EQ(v.current, static_cast<std::int32_t>(c.elapsed)) << c.selector;
  }
}

// The time to the next change is exact: from the clock as it stands (moved since the last step
// or not), a step one millisecond short of it shows what a step now shows, a step of it another
// value, at every moment of the run, across a loop's wrap and a turn; a value that has arrived, a
// stopped one and one without a duration never change.
TEST_F(AnimValueTest, TimeToChangeIsTheFirstStepThatShowsAnotherValue) {
  const struct {
    std::int32_t type, start, end, otherEnd, duration;
  } cases[] = {
      {kAnimLoop, 0, 7, 0, 800},          // a key-wait cursor of eight cells
      {kAnimLoop, 0, 6, 0, 1000},         // cells of uneven length
      {kAnimBackAndForth, 0, 2, 0, 300},  // turns at each end
      {kAnimLinear, 0, 5, 0, 1000},       // arrives and stays
      {kAnimQuarticDecelerate, 0, 9, 0, 500},
      {kAnimStopped, 0, 5, 0, 100},
      {kAnimLinear, 0, 5, 0, 0},
  };
  const auto stepAt = [](AnimValue value, std::int32_t clock) {
    AnimClock = clock;
    AnimValueStep(value);
    return value.current;
  };
  for (const auto& c : cases) {
    AnimClock = INT32_MAX - 250;  // the run crosses the clock's wrap
    AnimValueSet(v, c.start, c.end, kAnimOnAnimClock, c.duration, c.otherEnd, c.type);
    for (int ms = 0; ms < 1500; ms += 7) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << ms << " ms");
      AnimClock = WrapAdd(AnimClock, 3);  // moved since the last step
      const std::int32_t clock = AnimClock;
      const std::uint32_t left = AnimValueTimeToChange(v);
      const std::int32_t shown = stepAt(v, clock);
      if (left == kAnimValueNeverChanges) {
        EXPECT_EQ(stepAt(v, WrapAdd(clock, 100000)), shown);
      } else {
        ASSERT_GT(left, 0u);
        ASSERT_LT(left, 1500u);
        EXPECT_EQ(stepAt(v, WrapAdd(clock, static_cast<std::int32_t>(left) - 1)), shown);
        EXPECT_NE(stepAt(v, WrapAdd(clock, static_cast<std::int32_t>(left))), shown);
      }
      AnimClock = WrapAdd(clock, 4);
      AnimValueStep(v);
    }
  }
}

TEST_F(AnimValueTest, TimedLevelMovesTowardItsTargetAndThenStops) {
  TimedLevel level{};
  TimedLevelValue value{0, 0, 0};
  TimedLevelStart(level, 100, kLevelLinear, &value, 200, nullptr, 0);
  EXPECT_EQ(level.duration, 100);
  AnimClockCompanion = 50;
  TimedLevelStep(level, value);
  EXPECT_EQ(value.current, 100);
  EXPECT_EQ(level.duration, 100);

  level.skipNextFrame = 1;
  TimedLevelStep(level, value);
  EXPECT_EQ(level.elapsed, 50);
  EXPECT_EQ(level.skipNextFrame, 0);

  TimedLevelStep(level, value);
  EXPECT_EQ(value.current, 200);
  EXPECT_EQ(value.start, 200);
  EXPECT_EQ(level.duration, 0);
  EXPECT_EQ(level.elapsed, 0);
  TimedLevelStep(level, value);  // inactive: nothing moves
  EXPECT_EQ(level.elapsed, 0);
}

TEST_F(AnimValueTest, TimedLevelWithoutDurationJumps) {
  TimedLevel level{};
  level.easing = kLevelAccelerate;
  TimedLevelValue first{3, 0, 0}, second{4, 0, 0};
  TimedLevelStart(level, 0, kLevelDecelerate, &first, 30, &second, 40);
  EXPECT_EQ(level.duration, 0);
  EXPECT_EQ(level.easing, 0);
  EXPECT_EQ(first.current, 30);
  EXPECT_EQ(first.start, 30);
  EXPECT_EQ(second.current, 40);
}

TEST_F(AnimValueTest, TimedLevelEvaluationHonoursDelaySpanAndEasing) {
  const struct {
    std::int32_t easing, delay, span, elapsed, start, target, value;
  } cases[] = {
      {kLevelLinear, 0, 0, 50, 100, 0, 50},
      {kLevelLinear, 30, 0, 80, 0, 100, 50},  // the delay is taken off
      {kLevelLinear, 90, 0, 80, 0, 100, 0},
      {kLevelDecelerate, 0, 0, 50, 0, 150, 141},
      {kLevelAccelerate, 0, 0, 50, 0, 150, 41},
      {kLevelAccelerate, 0, 40, 50, 0, 150, 20},  // a fixed span runs linearly
      {kLevelLinear, 0, 400, 50, 0, 150, 150},    // and never passes the target
      {kLevelLinear, 0, 0, 50, 7, 7, 7},
  };
  for (const auto& c : cases) {
    TimedLevel level{};
    level.duration = -100;
    level.easing = static_cast<std::uint8_t>(c.easing);
    level.delay = c.delay;
    level.span = c.span;
    level.elapsed = c.elapsed;
    TimedLevelValue value{c.start, c.target, c.start};
    TimedLevelEval(level, value);
    EXPECT_EQ(value.current, c.value) << c.easing << " " << c.delay << " " << c.span;
  }
}

TEST_F(AnimValueTest, TimedLevelRunsOnTheFrameTimeOfItsClockKind) {
  WaitClockCompanion = 30;
  AnimClockCompanion = 20;
  const struct {
    std::uint8_t kind;
    std::int32_t elapsed;
  } cases[] = {{kLevelOnAnimClock, 20}, {kLevelOnWaitClock, 30}, {5, 0}};
  for (const auto& c : cases) {
    TimedLevel level{};
    TimedLevelValue value{0, 0, 0};
    TimedLevelStart(level, 100, kLevelLinear, &value, 100, nullptr, 0);
    level.clockKind = c.kind;
    TimedLevelStep(level, value);
    EXPECT_EQ(level.elapsed, c.elapsed) << int{c.kind};
  }
}

TEST_F(AnimValueTest, TimedLevelPairEndsWhenBothValuesArrive) {
  TimedLevel level{};
  TimedLevelValue near{0, 0, 0}, far{0, 0, 0};
  TimedLevelStart(level, 100, kLevelLinear, &near, 5, &far, 10);
  level.span = 10;
  AnimClockCompanion = 50;
  TimedLevelStepPair(level, near, far);
  EXPECT_EQ(near.current, 5);
  EXPECT_EQ(far.current, 5);
  EXPECT_EQ(level.duration, 100);
  TimedLevelStepPair(level, near, far);
  EXPECT_EQ(far.current, 10);
  EXPECT_EQ(level.duration, 0);
  EXPECT_EQ(level.span, 0);
  EXPECT_EQ(near.start, 5);
  EXPECT_EQ(far.start, 10);
}

}  // namespace
}  // namespace sf
