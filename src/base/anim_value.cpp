/*
 * Turns elapsed clock time into animated values. AnimValueStep adds its clock's movement since the
 * stored stamp and passes the sum to AnimValueEval, which picks the curve by type. Timed levels
 * keep no stamp: they add the per-frame clock advance, so they are to be stepped once per rendered
 * frame, and they borrow the same curves through a temporary AnimValue that runs from 0 to the
 * distance.
 */
#include "base/anim_value.h"

#include <algorithm>
#include <cmath>

#include "base/clocks.h"
#include "base/maths.h"

namespace sf {
namespace {

// Negating in unsigned arithmetic gives INT32_MIN its true magnitude, 2147483648, without signed
// overflow.
std::uint32_t UnsignedAbs(std::int32_t v) {
  return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}

// base + trunc(span * elapsed / duration), wrapped to 32 bits like the stored fields.
std::int32_t Lerp(std::int64_t base, std::int64_t span, std::uint32_t elapsed,
                  std::uint32_t duration) {
  // Truncation goes toward zero, so falling runs mirror rising ones: a span of -10 at 1 of 4 gives
  // -2. The duration must not be 0; AnimValueEval returns before that case gets here.
  const double step = std::trunc(static_cast<double>(span) * elapsed / duration);
  return static_cast<std::int32_t>(base + static_cast<std::int64_t>(step));
}

std::int32_t EvalLoop(AnimValue& v) {
  v.end = v.endA;
  v.elapsed %= v.duration;
  // The span reaches one past the far end so that every value of the range gets its share.
  std::int64_t span = std::int64_t{v.endA} - v.endB;
  // With start and endB 0, endA 3 and duration 400, the span becomes 4 and each of 0 to 3 shows
  // for 100 ms. Without the extra one, 3 would never be reached.
  if (span > 0) ++span;
  if (span < 0) --span;
  return Lerp(v.start, span, v.elapsed, v.duration);
}

// Runs from end B to end A, then back; end holds the end currently aimed at.
std::int32_t EvalBackAndForth(AnimValue& v) {
  if (v.end != v.endA && v.end != v.endB) v.end = v.endA;
  // The direction lives in end, because elapsed is cut back to one run. With ends 0 and 10,
  // duration 100 and elapsed 130 while aiming at 10, the aim turns to 0, elapsed becomes 30 and
  // the value is 7.
  if (v.elapsed >= v.duration) v.end = v.end == v.endA ? v.endB : v.endA;
  v.elapsed %= v.duration;
  if (v.end == v.endA) return Lerp(v.endB, std::int64_t{v.endA} - v.endB, v.elapsed, v.duration);
  return Lerp(v.endA, std::int64_t{v.endB} - v.endA, v.elapsed, v.duration);
}

std::int32_t EvalQuartic(const AnimValue& v, bool accelerate) {
  if (v.elapsed >= v.duration) return v.end;
  return EaseQuartic(static_cast<std::int32_t>(v.elapsed), v.start, v.end,
                     static_cast<std::int32_t>(v.duration), accelerate);
}

std::int32_t EvalLinear(const AnimValue& v) {
  if (v.elapsed >= v.duration) return v.end;
  return Lerp(v.start, std::int64_t{v.end} - v.start, v.elapsed, v.duration);
}

std::int32_t FrameTime(const TimedLevel& level) {
  switch (level.clockKind) {
    case kLevelOnAnimClock:
      return AnimClockCompanion;
    case kLevelOnWaitClock:
      return WaitClockCompanion;
    default:
      return 0;
  }
}

void AddFrameTime(TimedLevel& level) {
  // The swallowed frame adds no time, but the caller still evaluates the level at its old elapsed
  // time.
  if (level.skipNextFrame) {
    level.skipNextFrame = 0;
    return;
  }
  level.elapsed = WrapAdd(level.elapsed, FrameTime(level));
}

// Everything from the duration on is cleared; the skip byte stays.
void EndTimedLevel(TimedLevel& level) {
  level.duration = level.elapsed = level.delay = level.span = 0;
  level.easing = level.clockKind = 0;
}

// Making start equal to target as well lets TimedLevelEval take its early return from then on.
void Arrive(TimedLevelValue& value) { value.current = value.start = value.target; }

void StartValue(bool atOnce, TimedLevelValue* value, std::int32_t target) {
  if (!value) return;
  value->target = target;
  if (atOnce) {
    Arrive(*value);
  } else {
    // Starting from the current value lets a move that is retargeted midway go on without a jump.
    value->start = value->current;
  }
}

}  // namespace

std::int32_t ReadAnimClock(std::int32_t selector) {
  switch (selector) {
    case kAnimOnWaitClock:
      return WaitClock;
    case kAnimOnFaderClock:
      return FaderClock;
    default:
      return AnimClock;
  }
}

void AnimValueSet(AnimValue& v, std::int32_t start, std::int32_t end, std::int32_t clock,
                  std::int32_t duration, std::int32_t otherEnd, std::int32_t type) {
  v.start = start;
  v.endA = end;
  v.endB = otherEnd;
  v.duration = UnsignedAbs(duration);
  v.clock = clock;
  v.type = type;
  // Must come last: the restart reads the clock selector, the ends and the type stored above.
  AnimValueRestart(v);
}

void AnimValueRestart(AnimValue& v) {
  v.stamp = ReadAnimClock(v.clock);
  v.end = v.endA;
  v.current = v.start;
  v.elapsed = 0;
  const std::int32_t type = AnimTypeOf(v);
  if (type == kAnimStopped) {
    v.end = v.endA = v.endB = v.start;
  } else if ((type == kAnimLoop || type == kAnimBackAndForth) && v.endA == v.endB) {
    // A cycle between equal ends has no range, so it becomes a single linear run from start to
    // endA. Only the low byte of the type changes.
    v.type = (v.type & ~0xFF) | kAnimLinear;
  }
}

void AnimValueStep(AnimValue& v) {
  if (AnimTypeOf(v) == kAnimStopped) return;
  const std::int32_t now = ReadAnimClock(v.clock);
  const auto moved = static_cast<std::uint32_t>(WrapSub(now, v.stamp));
  v.stamp = now;
  AnimValueEval(v, v.elapsed + moved);
}

std::int32_t AnimValueEval(AnimValue& v, std::uint32_t elapsed) {
  v.elapsed = elapsed;
  // Besides showing the end at once, this keeps a zero duration away from the divisions and
  // remainders in the curves.
  if (v.duration == 0) {
    v.current = v.end;
    return v.current;
  }
  switch (AnimTypeOf(v)) {
    case kAnimLoop:
      v.current = EvalLoop(v);
      break;
    case kAnimBackAndForth:
      v.current = EvalBackAndForth(v);
      break;
    case kAnimQuarticAccelerate:
      v.current = EvalQuartic(v, true);
      break;
    case kAnimQuarticDecelerate:
      v.current = EvalQuartic(v, false);
      break;
    case kAnimStopped:  // held at the start until the end
      v.current = v.elapsed >= v.duration ? v.end : v.start;
      break;
    default:
      v.current = EvalLinear(v);
      break;
  }
  return v.current;
}

// Works on copies, so the caller's value is neither stepped nor turned.
std::uint32_t AnimValueTimeToChange(const AnimValue& v) {
  AnimValue now = v;
  AnimValueStep(now);
  const std::int32_t type = AnimTypeOf(now);
  const bool cycles = type == kAnimLoop || type == kAnimBackAndForth;
  if (type == kAnimStopped || now.duration == 0 || (!cycles && now.elapsed >= now.duration)) {
    return kAnimValueNeverChanges;
  }
  // Within a run (of a cycle: up to its turn) the value moves one way, so the first time it
  // differs is found by halving; a cycle that keeps its value to the turn changes there.
  const std::uint32_t runEnd =
      cycles ? now.elapsed - now.elapsed % now.duration + now.duration : now.duration;
  const auto differsAt = [&now](std::uint32_t elapsed) {
    AnimValue probe = now;
    return AnimValueEval(probe, elapsed) != now.current;
  };
  // For a cycle, runEnd already belongs to the next run, so the search stops one short of it.
  std::uint32_t low = now.elapsed, high = cycles ? runEnd - 1 : runEnd;
  if (!differsAt(high)) return cycles ? runEnd - now.elapsed : kAnimValueNeverChanges;
  // The value at low equals the present one and the value at high differs. A linear run from 0 to
  // 10 over 100 ms, standing at 34 with value 3, narrows to high 40 and returns 6.
  while (high - low > 1) {
    const std::uint32_t middle = low + (high - low) / 2;
    (differsAt(middle) ? high : low) = middle;
  }
  return high - now.elapsed;
}

void TimedLevelStart(TimedLevel& level, std::int32_t duration, std::int32_t easing,
                     TimedLevelValue* first, std::int32_t firstTarget, TimedLevelValue* second,
                     std::int32_t secondTarget) {
  level.elapsed = level.delay = level.span = 0;
  const bool atOnce = duration == 0;
  if (atOnce) {
    level.duration = 0;
    level.easing = level.clockKind = 0;
  } else {
    level.skipNextFrame = 0;
    level.duration = duration;
    level.easing = easing == kLevelDecelerate || easing == kLevelAccelerate ? easing : kLevelLinear;
    level.clockKind = kLevelOnAnimClock;
  }
  StartValue(atOnce, first, firstTarget);
  StartValue(atOnce, second, secondTarget);
}

void TimedLevelEval(const TimedLevel& level, TimedLevelValue& value) {
  if (value.target == value.start) {
    value.current = value.target;
    return;
  }
  // Until the delay has passed, the curve is held at time 0.
  const std::int32_t t = level.elapsed > level.delay ? WrapSub(level.elapsed, level.delay) : 0;
  const std::int64_t distance = std::abs(std::int64_t{value.target} - value.start);
  AnimValue curve{};
  curve.type = kAnimLinear;
  if (level.span != 0) {
    curve.end = level.span;
  } else {
    curve.end = static_cast<std::int32_t>(distance);
    if (level.easing == kLevelDecelerate) curve.type = kAnimQuarticDecelerate;
    if (level.easing == kLevelAccelerate) curve.type = kAnimQuarticAccelerate;
  }
  curve.duration = UnsignedAbs(level.duration);
  const std::int64_t p = AnimValueEval(curve, static_cast<std::uint32_t>(t));
  // The curve gives the distance covered, which is added or subtracted by direction and clamped at
  // the target. From 100 to 40 with span 100, half the duration gives 50, and from 60 percent on
  // the value rests at 40.
  value.current = static_cast<std::int32_t>(
      value.target > value.start ? std::min(value.start + p, std::int64_t{value.target})
                                 : std::max(value.start - p, std::int64_t{value.target}));
}

void TimedLevelStep(TimedLevel& level, TimedLevelValue& value) {
  if (level.duration == 0) return;
  AddFrameTime(level);
  TimedLevelEval(level, value);
  // Arrival is judged by the value and not by the time, so a span longer than the distance ends
  // the level early.
  if (value.current != value.target) return;
  EndTimedLevel(level);
  Arrive(value);
}

void TimedLevelStepPair(TimedLevel& level, TimedLevelValue& first, TimedLevelValue& second) {
  if (level.duration == 0) return;
  AddFrameTime(level);
  TimedLevelEval(level, first);
  TimedLevelEval(level, second);
  // A value that arrives first stays at its target while the controller runs on for the other.
  if (first.current != first.target || second.current != second.target) return;
  EndTimedLevel(level);
  Arrive(first);
  Arrive(second);
}

}  // namespace sf
