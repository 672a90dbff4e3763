/*
 * Answers the engine's questions about time either from the system clocks or from a virtual clock.
 * TimeGetTime, Sleep and GetLocalTime ask UsingVirtualClock first and then take one of the two
 * paths. The virtual state is one shared object whose 32-bit counter and 64-bit local time advance
 * together, though each can also be set alone. Its local time has no time zone and goes through
 * the calendar arithmetic here, while real times go through localtime_r in FromUnix.
 */
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "platform/backend.h"

namespace sf::platform {
namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kFileTimeTicksPerMs = 10000;
constexpr int64_t kFileTimeUnixEpochMs = 11644473600000;  // 1601-01-01 to 1970-01-01

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // January and February count to the year before, so that a leap day is the last day of its year.
  year -= month <= 2;
  // Division truncates towards zero, so the 399 makes years below 0 round down to their own
  // 400-year era.
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  // With March as month 0, January 6 is month 10: (153 * 10 + 2) / 5 = 306 days before it, plus 5
  // gives day 311.
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01; 2000-01-06
  // gives 584388 + 146042 - 719468 = 10962.
  return era * 146097 + dayOfEra - 719468;
}

LocalTime CivilFromMs(int64_t ms) {
  // Rounds down before 1970 too: -1 ms is day -1 with msOfDay 86399999, never a negative time of
  // day.
  int64_t days = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
  int64_t msOfDay = ms - days * kMsPerDay;
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is 145999
  // / 365 = 399; without the last term it would be year 400.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula above: day 311 gives 1557 / 153 = 10, which is January, and 311 - 306
  // + 1 = 6.
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int64_t month = mp + (mp < 10 ? 3 : -9);
  LocalTime t{};
  t.year = static_cast<uint16_t>(yearOfEra + era * 400 + (month <= 2));
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
  t.dayOfWeek = static_cast<uint16_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<uint16_t>(msOfDay / 3600000);
  t.minute = static_cast<uint16_t>(msOfDay / 60000 % 60);
  t.second = static_cast<uint16_t>(msOfDay / 1000 % 60);
  t.milliseconds = static_cast<uint16_t>(msOfDay % 1000);
  return t;
}

// The inverse of CivilFromMs; dayOfWeek is not read, as the date alone decides it.
int64_t MsFromCivil(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay + t.hour * 3600000LL +
         t.minute * 60000LL + t.second * 1000LL + t.milliseconds;
}

LocalTime FromUnix(time_t seconds, uint16_t milliseconds) {
  struct tm parts {};
  localtime_r(&seconds, &parts);
  LocalTime t{};
  t.year = static_cast<uint16_t>(parts.tm_year + 1900);
  t.month = static_cast<uint16_t>(parts.tm_mon + 1);
  t.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
  t.day = static_cast<uint16_t>(parts.tm_mday);
  t.hour = static_cast<uint16_t>(parts.tm_hour);
  t.minute = static_cast<uint16_t>(parts.tm_min);
  t.second = static_cast<uint16_t>(parts.tm_sec);
  t.milliseconds = milliseconds;
  return t;
}

// The sound threads read the clock too, so the virtual state sits under a lock. The source, the
// counter and the step are atomic as well: the interpreter reads the clock every few bytecode
// steps, and a read that moves nothing needs no lock.
struct VirtualClock {
  std::mutex lock;
  std::atomic<ClockSource> source = ClockSource::kFollowBackend;
  std::atomic<uint32_t> counter = 0;
  std::atomic<uint32_t> stepPerRead = 0;
  // Local milliseconds since 1970-01-01 00:00; not atomic, so it is read and written only under
  // the lock.
  int64_t localMs = MsFromCivil(kVirtualStartLocalTime);
};

// Built on first use, so a caller in another file's static initialiser finds it ready too.
VirtualClock& Virtual() {
  static VirtualClock clock;
  return clock;
}

}  // namespace

void SetClockSource(ClockSource source) { Virtual().source = source; }

ClockSource GetClockSource() { return Virtual().source; }

bool UsingVirtualClock() {
  ClockSource source = GetClockSource();
  if (source == ClockSource::kFollowBackend) return ActiveBackend() == Backend::kHeadless;
  return source == ClockSource::kVirtual;
}

void SetVirtualTime(uint32_t ms) {
  std::lock_guard guard(Virtual().lock);
  Virtual().counter = ms;
}

void AdvanceVirtualTime(uint32_t ms) {
  std::lock_guard guard(Virtual().lock);
  // The counter wraps at 32 bits while localMs goes on in 64, so the calendar does not jump back
  // at the wrap.
  Virtual().counter += ms;
  Virtual().localMs += ms;
}

void SetVirtualLocalTime(const LocalTime& time) {
  std::lock_guard guard(Virtual().lock);
  Virtual().localMs = MsFromCivil(time);
}

uint32_t VirtualTime() {
  std::lock_guard guard(Virtual().lock);
  return Virtual().counter;
}

LocalTime VirtualLocalTime() {
  std::lock_guard guard(Virtual().lock);
  return CivilFromMs(Virtual().localMs);
}

void SetVirtualTimeStepPerRead(uint32_t ms) {
  std::lock_guard guard(Virtual().lock);
  Virtual().stepPerRead = ms;
}

uint32_t TimeGetTime() {
  if (UsingVirtualClock()) {
    VirtualClock& clock = Virtual();
    const uint32_t step = clock.stepPerRead;
    if (step == 0) return clock.counter;
    // The lock keeps another thread's change from falling between reading the counter and stepping
    // it. With counter 100 and step 5 this read returns 100 and the next one 105.
    std::lock_guard guard(clock.lock);
    const uint32_t now = clock.counter;
    clock.counter += step;
    clock.localMs += step;
    return now;
  }
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms =
      static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
  // Cutting to 32 bits makes the documented wrap-around.
  return static_cast<uint32_t>(ms);
}

void Sleep(uint32_t ms) {
  if (UsingVirtualClock()) {
    AdvanceVirtualTime(ms);
    return;
  }
  if (ms == 0) {
    sched_yield();
    return;
  }
  struct timespec left {};
  left.tv_sec = ms / 1000;
  left.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
  // A signal ends nanosleep early with the rest written to left, so the loop sleeps only what
  // remains.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

LocalTime GetLocalTime() {
  if (UsingVirtualClock()) return VirtualLocalTime();
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return FromUnix(now.tv_sec, static_cast<uint16_t>(now.tv_nsec / 1000000));
}

LocalTime FileTimeToLocalTime(FileTime time) {
  int64_t unixMs = static_cast<int64_t>(time / kFileTimeTicksPerMs) - kFileTimeUnixEpochMs;
  // Rounds down so that the milliseconds stay in 0..999: -1 ms is second -1 and 999 ms.
  int64_t seconds = unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000;
  return FromUnix(static_cast<time_t>(seconds), static_cast<uint16_t>(unixMs - seconds * 1000));
}

}  // namespace sf::platform
