/*
 * Pins the exact integer results of the angle, easing, interpolation and random-number functions,
 * rounding and wraparound included. The first tests are plain calls with fixed answers. The random
 * tests work on shared state, namely WaitClock, EngineRandom and the runtime generator's seed, so
 * a fixture sets known values and selects the virtual clock before each of them. Inside such a
 * test the order of draws matters, because one draw leaves behind state that the next one uses.
 */
#include "base/maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <thread>

#include "base/clocks.h"
#include "platform/clock.h"

namespace sf {
namespace {

// Angles are reduced to one turn first: -450 becomes 270 and so gives -32640. INT_MAX leaves 127,
// and INT_MIN leaves -128, which becomes 232. Those two rows take their answer from SinDeg itself,
// so they check the reduction and not the table value.
TEST(SinDeg, WrapsAnglesOntoTheQuarterTable) {
  const struct {
    std::int32_t angle;
    std::int32_t sine;
  } cases[] = {
      {0, 0},
      {45, 23040},
      {85, 32512},
      {90, 32640},
      {181, -512},
      {270, -32640},
      {360, 0},
      {361, 512},
      {450, 32640},
      {720, 0},
      {-1, -512},
      {-90, -32640},
      {-361, -512},
      {-450, -32640},
      {INT_MAX, SinDeg(INT_MAX % 360)},
      {INT_MIN, SinDeg(360 + INT_MIN % 360)},
  };
  for (const auto& c : cases) EXPECT_EQ(SinDeg(c.angle), c.sine) << c.angle;
}

TEST(SinDeg, CosineIsTheSineAQuarterTurnOn) {
  EXPECT_EQ(CosDeg(0), 32640);
  EXPECT_EQ(CosDeg(90), 0);
  EXPECT_EQ(CosDeg(180), -32640);
  EXPECT_EQ(CosDeg(-90), 0);
  // INT_MAX + 90 would overflow, so the angle must be reduced before the quarter turn is added:
  // 127 + 90 = 217.
  EXPECT_EQ(CosDeg(INT_MAX), SinDeg((INT_MAX % 360) + 90));
}

// The distance travelled is cut toward zero before it is applied: at 45 degrees 100 x 23040 /
// 32640 is 70.6, so 0 to 100 gives 70 while 100 to 0 gives 30, not 29. The row from INT_MIN to
// INT_MAX has a span that does not fit in 32 signed bits.
TEST(StepTowardBySine, ApproachesTheTargetAlongTheSine) {
  const struct {
    std::int32_t angle, from, to, result;
  } cases[] = {
      {89, 0, 100, 100}, {200, 0, 100, 100}, {89, 100, -7, -7},
      {0, 0, 100, 0},    {-5, 0, 100, 0},    {45, 0, 100, 70},
      {45, 100, 0, 30},  {45, 5, 5, 5},      {89, INT_MIN, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepTowardBySine(c.angle, c.from, c.to), c.result)
        << c.angle << " " << c.from << " " << c.to;
  }
}

TEST(EaseQuartic, RunsFromStartTowardEndAndRoundsHalfAwayFromZero) {
  EXPECT_EQ(EaseQuartic(0, 0, 150, 100, true), 0);
  EXPECT_EQ(EaseQuartic(50, 0, 150, 100, true), 41);  // 40.625
  EXPECT_EQ(EaseQuartic(50, 0, -150, 100, true), -41);
  // Half-way with false covers 1 - 0.5^4 = 0.9375 of the span.
  EXPECT_EQ(EaseQuartic(50, 0, 150, 100, false), 141);  // 140.625
  EXPECT_EQ(EaseQuartic(1, 0, 8, 2, false), 8);         // 7.5
  EXPECT_EQ(EaseQuartic(1, 0, -8, 2, false), -8);       // -7.5
  // Outside the run the end value comes back.
  EXPECT_EQ(EaseQuartic(100, 0, 150, 100, true), 150);
  EXPECT_EQ(EaseQuartic(250, 0, 150, 100, true), 150);
  EXPECT_EQ(EaseQuartic(-1, 0, 150, 100, true), 150);
  // A duration of 0 counts as finished, so the end value must come back without a division.
  EXPECT_EQ(EaseQuartic(10, 0, 150, 0, false), 150);
  EXPECT_EQ(EaseQuartic(10, 7, 7, 100, false), 7);
}

TEST(InterpolateByTime, IsLinearInTimeAndHoldsAtTheEnd) {
  EXPECT_EQ(InterpolateByTime(10, 20, 500, 500, 0), 20);
  EXPECT_EQ(InterpolateByTime(0, 100, 1250, 1000, 1000), 25);
  EXPECT_EQ(InterpolateByTime(100, 0, 1250, 1000, 1000), 75);
  EXPECT_EQ(InterpolateByTime(0, 100, 2000, 1000, 1000), 100);
  // A product of span and time beyond 32 bits.
  EXPECT_EQ(InterpolateByTime(0, 1000000, 500000, 0, 1000000), 500000);
  EXPECT_EQ(InterpolateByTime(1000000, 0, 500000, 0, 1000000), 500000);
  // The span is 4294967295; half of it, cut to 2147483647 and added to INT_MIN, gives -1.
  EXPECT_EQ(InterpolateByTime(INT_MIN, INT_MAX, 1, 0, 2), -1);
  // The clock wrapped between start and now: 20 ms passed.
  EXPECT_EQ(InterpolateByTime(0, 100, INT_MIN + 9, INT_MAX - 10, 40), 50);
}

TEST(CrtRandom, IsTheRuntimeGeneratorWithOneStatePerThread) {
  SeedCrtRandom(1);
  EXPECT_EQ(CrtRandom(), 41);
  EXPECT_EQ(CrtRandom(), 18467);
  std::int32_t otherThreadFirst = -1;
  std::thread([&] { otherThreadFirst = CrtRandom(); }).join();
  // The new thread was never seeded, yet it starts as if seeded with 1, and its draw does not
  // advance this thread's sequence.
  EXPECT_EQ(otherThreadFirst, 41);
  EXPECT_EQ(CrtRandom(), 6334);
}

class GetRandomTest : public testing::Test {
 protected:
  void SetUp() override {
    EngineRandom = {};
    SeedCrtRandom(1);
    platform::SetClockSource(platform::ClockSource::kVirtual);
  }
  void TearDown() override {
    WaitClock = 0;
    platform::SetClockSource(platform::ClockSource::kFollowBackend);
  }
};

TEST_F(GetRandomTest, DrawsFromTheWaitClockThenFromTheRunningCounters) {
  EngineRandom.mix = static_cast<std::uint32_t>(-20000);  // the halving must keep the sign
  WaitClock = 0x12345;
  EXPECT_EQ(GetRandom(2), 4294951716u);
  EXPECT_EQ(EngineRandom.lastWaitClock, 0x12345);
  const std::int32_t restarted[5] = {0x2345, 0x345, 0x45, 5, 5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EngineRandom.counters[i], restarted[i]) << i;

  // Same frame: the counters step on; the even and the odd last counter mix differently.
  EXPECT_EQ(GetRandom(2), 69577u);
  EXPECT_EQ(GetRandom(2), 114776u);
  EXPECT_EQ(EngineRandom.mix, 114776u);
  // Each same-frame draw adds 10000 to this counter: 0x2345 is 9029, and two draws later it is
  // 29029.
  EXPECT_EQ(EngineRandom.counters[0], 29029);
}

TEST_F(GetRandomTest, CountersPastTheirLimitsRestartFromTheWaitClock) {
  WaitClock = 0x12345;
  // Equal clocks make this a draw within the same frame, so the counters step instead of all
  // restarting.
  EngineRandom.lastWaitClock = WaitClock;
  const std::int32_t before[5] = {100000, 9000, 950, 100, 99};
  std::copy(std::begin(before), std::end(before), EngineRandom.counters);
  // The steps are 10000, 1000, 100, 10 and 1. Counter 1 reaches exactly 10000 and counter 4
  // exactly 100, and both are kept; the other three go past their limits and restart from the low
  // bits of WaitClock.
  GetRandom(2);
  const std::int32_t after[5] = {0x2345, 10000, 0x45, 5, 100};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EngineRandom.counters[i], after[i]) << i;
}

TEST_F(GetRandomTest, TimeMixesFoldTheLocalTimeIntoTheMixingWord) {
  // 13:45:30.123 adds 123 + 123 % 33 + 13 + 45 + 30 = 235.
  platform::SetVirtualLocalTime({2024, 5, 5, 3, 13, 45, 30, 123});
  EngineRandom.mix = 0xAB;
  EXPECT_EQ(GetRandom(0), 0x96EBEBEBu);  // 235 x 0x01010101 + (0xAB << 24)
  EXPECT_EQ(EngineRandom.milliseconds, 123);
  EXPECT_EQ(EngineRandom.hour, 13);
  EXPECT_EQ(CrtRandom(), 440);  // the runtime generator's first draw after seeding with 123

  EngineRandom.mix = 5;
  EXPECT_EQ(GetRandom(1), (235u + 5u) << 8);
  // Mode 7 gives the same result as mode 1. It also shows that the draw before it left mix at 5
  // instead of storing its result there, as mode 2 does.
  EXPECT_EQ(GetRandom(7), (235u + 5u) << 8);
}

TEST_F(GetRandomTest, LocalTimeFillsTheFieldsAskedFor) {
  platform::SetVirtualLocalTime({2024, 5, 5, 3, 13, 45, 30, 123});
  int year = 0, month = 0, day = 0, weekday = 0, minute = 0, ms = 0;
  // The virtual time lists the weekday before the day, so {2024, 5, 5, 3, ...} is the 3rd of May
  // with weekday 5. Null pointers mark fields the caller does not want.
  GetLocalTimeFields(&year, &month, &day, &weekday, nullptr, &minute, nullptr, &ms);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 5);
  EXPECT_EQ(day, 3);
  EXPECT_EQ(weekday, 5);
  EXPECT_EQ(minute, 45);
  EXPECT_EQ(ms, 123);
}

}  // namespace
}  // namespace sf
