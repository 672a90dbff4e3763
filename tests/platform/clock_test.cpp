/*
 * Checks the clock that the platform code reads, virtual and real. On the virtual one, sleeping
 * only moves a 32-bit millisecond counter, and the local time moves with it from a start that can
 * be set, so results are exact. The clock source and backend are shared by the whole process, so
 * tests that change them put them back.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/backend.h"
#include "support/virtual_clock.h"

namespace sf::platform {
namespace {

bool SameTime(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day &&
         a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
         a.milliseconds == b.milliseconds;
}

std::string Show(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u (%u) %02u:%02u:%02u.%03u", t.year, t.month,
                t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds);
  return text;
}

TEST(Clock, SleepAdvancesTheVirtualClock) {
  test::VirtualClock clock(1000);
  EXPECT_EQ(TimeGetTime(), 1000u);
  Sleep(16);
  Sleep(0);
  EXPECT_EQ(TimeGetTime(), 1016u);
  clock.Advance(4);
  EXPECT_EQ(TimeGetTime(), 1020u);
}

TEST(Clock, CounterWrapsAroundLikeA32BitValue) {
  // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10; unsigned subtraction still gives the 0x20 that
  // passed.
  test::VirtualClock clock(0xFFFFFFF0u);
  uint32_t before = TimeGetTime();
  Sleep(0x20);
  EXPECT_EQ(TimeGetTime(), 0x10u);
  EXPECT_EQ(TimeGetTime() - before, 0x20u);
}

TEST(Clock, VirtualLocalTimeMovesWithTheCounter) {
  test::VirtualClock clock;
  EXPECT_TRUE(SameTime(GetLocalTime(), kVirtualStartLocalTime));
  struct Case {
    // The fields run year, month, day of week, day, then the time; day of week 6 is Saturday and 0
    // Sunday.
    LocalTime start;
    uint32_t sleepMs;
    LocalTime expected;
  };
  const Case cases[] = {
      {{2000, 1, 6, 1, 0, 0, 0, 0}, 1234, {2000, 1, 6, 1, 0, 0, 1, 234}},
      {{1999, 12, 5, 31, 23, 59, 59, 999}, 1, {2000, 1, 6, 1, 0, 0, 0, 0}},
      {{2024, 2, 3, 28, 23, 0, 0, 0}, 3600000, {2024, 2, 4, 29, 0, 0, 0, 0}},  // leap day
      {{2023, 2, 2, 28, 12, 0, 0, 0}, 86400000, {2023, 3, 3, 1, 12, 0, 0, 0}},
      {{2100, 2, 0, 28, 0, 0, 0, 0}, 86400000, {2100, 3, 1, 1, 0, 0, 0, 0}},  // no leap day
  };
  for (const Case& c : cases) {
    // Setting the start anew makes each case independent of the time slept in the earlier ones.
    clock.SetLocalTime(c.start);
    Sleep(c.sleepMs);
    EXPECT_TRUE(SameTime(GetLocalTime(), c.expected))
        << Show(c.start) << " + " << c.sleepMs << " ms gave " << Show(GetLocalTime());
  }
}

TEST(Clock, SettingTheCounterKeepsTheLocalTime) {
  test::VirtualClock clock;
  // A jump of the counter is not passed time, so the date stays.
  clock.Set(500000);
  EXPECT_TRUE(SameTime(GetLocalTime(), kVirtualStartLocalTime));
}

TEST(Clock, TheHelperRestoresTheClockItFound) {
  ForceBackend(Backend::kSdl);
  EXPECT_FALSE(UsingVirtualClock());
  // An earlier test may have moved the virtual counter: it is given back as found.
  const uint32_t found = VirtualTime();
  {
    test::VirtualClock clock(77);
    EXPECT_TRUE(UsingVirtualClock());
    Sleep(3);
  }
  EXPECT_FALSE(UsingVirtualClock());
  EXPECT_EQ(GetClockSource(), ClockSource::kFollowBackend);
  EXPECT_EQ(VirtualTime(), found);
  EXPECT_TRUE(SameTime(VirtualLocalTime(), kVirtualStartLocalTime));
  ForceBackend(Backend::kHeadless);
  // The source has not changed, only the backend it follows: headless means virtual.
  EXPECT_TRUE(UsingVirtualClock());
}

TEST(Clock, RealClockIgnoresTheVirtualOne) {
  const uint32_t virtualBefore = VirtualTime();
  SetClockSource(ClockSource::kReal);
  uint32_t before = TimeGetTime();
  Sleep(2);
  // Only a lower bound: a real sleep may take longer.
  EXPECT_GE(TimeGetTime() - before, 2u);
  EXPECT_EQ(VirtualTime(), virtualBefore);
  LocalTime now = GetLocalTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
  EXPECT_LE(now.dayOfWeek, 6);
  EXPECT_LE(now.milliseconds, 999);
  SetClockSource(ClockSource::kFollowBackend);
}

TEST(Clock, FileTimeConvertsToTheLocalCalendar) {
  const std::time_t kInstant = 1700000000;  // a fixed instant; the zone is the machine's
  // File time counts 100 ns ticks from 1601, which is 11,644,473,600 s before 1970; 4,560,000
  // ticks are the 456 ms checked below.
  const FileTime kTicks = (static_cast<FileTime>(kInstant) + 11644473600u) * 10000000u + 4560000u;
  // Copied at once, since localtime returns a shared buffer that a later call may overwrite.
  std::tm expected = *std::localtime(&kInstant);
  LocalTime t = FileTimeToLocalTime(kTicks);
  EXPECT_EQ(t.year, expected.tm_year + 1900);
  EXPECT_EQ(t.month, expected.tm_mon + 1);
  EXPECT_EQ(t.day, expected.tm_mday);
  EXPECT_EQ(t.dayOfWeek, expected.tm_wday);
  EXPECT_EQ(t.hour, expected.tm_hour);
  EXPECT_EQ(t.minute, expected.tm_min);
  EXPECT_EQ(t.second, expected.tm_sec);
  EXPECT_EQ(t.milliseconds, 456);
}

}  // namespace
}  // namespace sf::platform
