#include "base/maths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <thread>

#include "shell/frame_driver.h"

namespace sf {
namespace {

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
  EXPECT_EQ(CosDeg(INT_MAX), SinDeg((INT_MAX % 360) + 90));
}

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
  EXPECT_EQ(EaseQuartic(50, 0, 150, 100, false), 141);  // 140.625
  EXPECT_EQ(EaseQuartic(1, 0, 8, 2, false), 8);         // 7.5
  EXPECT_EQ(EaseQuartic(1, 0, -8, 2, false), -8);       // -7.5
  // Outside the run the end value comes back.
  EXPECT_EQ(EaseQuartic(100, 0, 150, 100, true), 150);
  EXPECT_EQ(EaseQuartic(250, 0, 150, 100, true), 150);
  EXPECT_EQ(EaseQuartic(-1, 0, 150, 100, true), 150);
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
  EXPECT_EQ(otherThreadFirst, 41);
  EXPECT_EQ(CrtRandom(), 6334);
}

class GetRandomTest : public testing::Test {
 protected:
  void SetUp() override {
    EngineRandom = {};
    SeedCrtRandom(1);
  }
  void TearDown() override { WaitClock = 0; }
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
  EXPECT_EQ(EngineRandom.counters[0], 29029);
}

TEST_F(GetRandomTest, CountersPastTheirLimitsRestartFromTheWaitClock) {
  WaitClock = 0x12345;
  EngineRandom.lastWaitClock = WaitClock;
  const std::int32_t before[5] = {100000, 9000, 950, 100, 99};
  std::copy(std::begin(before), std::end(before), EngineRandom.counters);
  GetRandom(2);
  const std::int32_t after[5] = {0x2345, 10000, 0x45, 5, 100};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EngineRandom.counters[i], after[i]) << i;
}

TEST_F(GetRandomTest, TimeMixesFoldTheLocalTimeIntoTheMixingWord) {
  EngineRandom.mix = 0x000000AB;
  const std::uint32_t seeded = GetRandom(0);
  const auto ms = static_cast<std::uint32_t>(EngineRandom.milliseconds);
  const std::uint32_t time =
      ms + ms % 33 +
      static_cast<std::uint32_t>(EngineRandom.hour + EngineRandom.minute + EngineRandom.second);
  EXPECT_EQ(seeded, time * 0x01010101u + 0xAB000000u);
  EXPECT_EQ(EngineRandom.mix, seeded);
  // The runtime generator was seeded with the milliseconds.
  EXPECT_EQ(CrtRandom(), static_cast<std::int32_t>(((ms * 214013u + 2531011u) >> 16) & 0x7FFF));

  EngineRandom.mix = 5;
  const std::uint32_t stirred = GetRandom(1);
  const auto ms1 = static_cast<std::uint32_t>(EngineRandom.milliseconds);
  EXPECT_EQ(stirred, (ms1 + ms1 % 33 +
                      static_cast<std::uint32_t>(EngineRandom.hour + EngineRandom.minute +
                                                 EngineRandom.second) +
                      5u) << 8);
  EXPECT_EQ(GetRandom(7), stirred);
}

}  // namespace
}  // namespace sf
