// A number animated over time against one of the three game clocks, and the timed levels that
// move one or two values toward their targets frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

// Easing types of an AnimValue; any other value animates as kAnimLinear.
enum AnimType : std::int32_t {
  kAnimLinear = 0,
  kAnimLoop = 1,
  kAnimBackAndForth = 2,
  kAnimQuarticAccelerate = 3,
  kAnimQuarticDecelerate = 4,
  kAnimStopped = 255,
};

// Clock selectors of an AnimValue; any other value selects AnimClock.
enum AnimClockSelector : std::int32_t {
  kAnimOnAnimClock = 0,
  kAnimOnWaitClock = 1,
  kAnimOnFaderClock = 2,
};

// Saved with its owners' records, so its layout is fixed.
struct AnimValue {
  std::int32_t end;      // the target
  std::int32_t current;  // the value last evaluated
  std::int32_t type;     // AnimType in the low byte; saves may hold other bytes beside it
  std::int32_t start;    // the value at elapsed 0
  std::int32_t endA;     // first end of a loop or back-and-forth run
  std::int32_t endB;     // the other end
  std::int32_t stamp;    // the clock's value at the last step
  std::uint32_t elapsed;
  std::uint32_t duration;
  std::int32_t clock;  // AnimClockSelector
};
static_assert(sizeof(AnimValue) == 40);
static_assert(offsetof(AnimValue, type) == 8 && offsetof(AnimValue, stamp) == 24 &&
              offsetof(AnimValue, clock) == 36);

// The easing type: only the low byte of the type field counts.
inline std::int32_t AnimTypeOf(const AnimValue& v) { return v.type & 0xFF; }

// The current value of the clock that a selector chooses.
std::int32_t ReadAnimClock(std::int32_t selector);

// Starts an animation from start toward end over |duration| ms on the chosen clock; otherEnd is
// the second end of loop and back-and-forth runs.
void AnimValueSet(AnimValue& v, std::int32_t start, std::int32_t end, std::int32_t clock,
                  std::int32_t duration, std::int32_t otherEnd, std::int32_t type);

// Starts the animation again from its stored fields at the clock's present value.
void AnimValueRestart(AnimValue& v);

// Advances by the movement of its clock since the last step and evaluates; a stopped value
// stays as it is.
void AnimValueStep(AnimValue& v);

// Sets the elapsed time, evaluates, stores and returns the current value.
std::int32_t AnimValueEval(AnimValue& v, std::uint32_t elapsed);

// How far its clock has yet to move, from where it stands now, before a step shows a value other
// than the one a step now would show; kAnimValueNeverChanges when the value stays for good. A
// resting screen wakes for it no later.
constexpr std::uint32_t kAnimValueNeverChanges = UINT32_MAX;
std::uint32_t AnimValueTimeToChange(const AnimValue& v);

// Easing kinds of a timed level; any other value is linear.
enum TimedLevelEasing : std::uint8_t {
  kLevelLinear = 0,
  kLevelDecelerate = 1,
  kLevelAccelerate = 2,
};

// Which per-frame clock movement a timed level runs on; any other value adds no time.
enum TimedLevelClock : std::uint8_t {
  kLevelOnAnimClock = 0,
  kLevelOnWaitClock = 1,
};

// Drives one or two TimedLevelValues; saved with the screen zoom, so its layout is fixed.
struct TimedLevel {
  std::uint8_t skipNextFrame;
  std::int32_t duration;  // ms; 0 = inactive
  std::int32_t elapsed;
  std::int32_t delay;      // subtracted from the elapsed time
  std::int32_t span;       // fixed span, linear; 0 = the distance between start and target
  std::uint8_t easing;     // TimedLevelEasing
  std::uint8_t clockKind;  // TimedLevelClock
};
static_assert(sizeof(TimedLevel) == 24);
static_assert(offsetof(TimedLevel, duration) == 4 && offsetof(TimedLevel, span) == 16 &&
              offsetof(TimedLevel, easing) == 20 && offsetof(TimedLevel, clockKind) == 21);

struct TimedLevelValue {
  std::int32_t current;
  std::int32_t target;
  std::int32_t start;
};
static_assert(sizeof(TimedLevelValue) == 12);

// Starts moving the values toward their targets over duration ms; duration 0 sets them at once.
// second may be null for a controller of one value.
void TimedLevelStart(TimedLevel& level, std::int32_t duration, std::int32_t easing,
                     TimedLevelValue* first, std::int32_t firstTarget, TimedLevelValue* second,
                     std::int32_t secondTarget);

// Evaluates the value at the controller's elapsed time.
void TimedLevelEval(const TimedLevel& level, TimedLevelValue& value);

// Adds the frame's time and evaluates; the controller ends when its value has arrived.
void TimedLevelStep(TimedLevel& level, TimedLevelValue& value);

// The same for two values that share a controller; it ends when both have arrived.
void TimedLevelStepPair(TimedLevel& level, TimedLevelValue& first, TimedLevelValue& second);

}  // namespace sf
