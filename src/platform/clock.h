// The millisecond counter, sleeping and the local calendar time. With the headless back end (or
// when a test asks for it) a virtual clock stands in: it moves only when Sleep or a test moves it,
// so frame timing in tests is exact and independent of the machine's speed.
#pragma once

#include <cstdint>

namespace sf::platform {

// A calendar time with milliseconds in the engine's field order; dayOfWeek 0 is Sunday.
struct LocalTime {
  uint16_t year;
  uint16_t month;
  uint16_t dayOfWeek;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};

// A point in time as 100-nanosecond ticks since 1601-01-01 UTC: the unit of file times.
using FileTime = uint64_t;

// Milliseconds on a steady counter; wraps around after about 49.7 days, so callers compare
// differences, never absolute values.
uint32_t TimeGetTime();

// Sleeps the calling thread; 0 only yields the processor. On the virtual clock it advances the
// clock by ms instead.
void Sleep(uint32_t ms);

LocalTime GetLocalTime();

// A file time in the machine's local time zone.
LocalTime FileTimeToLocalTime(FileTime time);

// Which clock answers: the virtual one follows the headless back end unless a test forces one.
enum class ClockSource { kFollowBackend, kReal, kVirtual };
void SetClockSource(ClockSource source);
ClockSource GetClockSource();
bool UsingVirtualClock();

// The virtual clock's state. Setting the counter keeps the local time where it is; the local time
// then moves on with the counter. It starts at 0 ms and kVirtualStartLocalTime.
inline constexpr LocalTime kVirtualStartLocalTime{2000, 1, 6, 1, 0, 0, 0, 0};  // a Saturday
void SetVirtualTime(uint32_t ms);
void AdvanceVirtualTime(uint32_t ms);
void SetVirtualLocalTime(const LocalTime& time);
uint32_t VirtualTime();
// Tests of code that measures its own run time: each TimeGetTime on the virtual clock then moves
// it on by ms after answering (0, the start value, leaves it still).
void SetVirtualTimeStepPerRead(uint32_t ms);
LocalTime VirtualLocalTime();

}  // namespace sf::platform
