/*
 * Turns a QuakeRecord, which holds what a quake is, and a QuakeWork, which holds where it stands,
 * into an X and Y offset per frame. A set-up fills a cleared record, QuakeStartFadeIn prepares the
 * work, and QuakeStep then runs once per frame and picks the sine path or the step path. Phases,
 * steps and the count advance by the delta passed in, while fades and stops are measured from
 * AnimClock start times. A quake that ends by count, fade, stop or interruption goes through
 * QuakeClear, which leaves its outputs at 0.
 */
#include "scene_effects/quakes/quake_records.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/clocks.h"
#include "base/maths.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"

namespace sf {

namespace {

constexpr int kAlternateBelow = 100;  // periods under this flip instead of following the sine
constexpr int kMinPeriod = 20;
// Not below kAlternateBelow, so a set-up of these types stays on the sine path.
constexpr int kMinCirclePeriod = 100;  // types 2 and 3
constexpr int kFullPercent = 100;

int ScreenW() { return Gameexe.early.screenWidth; }
int ScreenH() { return Gameexe.early.screenHeight; }

// A product of counts and periods that a long quake would overflow in 32 bits.
int32_t ClampedProduct(int32_t a, int32_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{a} * b, INT32_MIN, static_cast<int64_t>(INT32_MAX)));
}

// The limit must not be negative, since std::clamp needs its low bound at or below its high one.
int16_t LimitAmp(int amp, int limit) {
  return static_cast<int16_t>(
      std::clamp(amp, -std::min(limit, INT16_MAX), std::min(limit, INT16_MAX)));
}

const ShakePattern& PatternOf(const QuakeRecord& record) {
  return Gameexe.tables.shakePattern[record.pattern];
}

// The configuration takes any integer as a step time; below 0 it lasts one frame.
int StepTime(const ShakeStep& step) { return std::max(step.time, 0); }

// Reads record.period, which must be set first. A period of 50 gives two steps of 25 ms; from 100
// on the sine path stays in charge.
void SetAlternate(QuakeRecord& record) {
  record.alternate = record.period < kAlternateBelow ? 1 : 0;
  if (record.alternate == 0) return;
  record.pattern = -1;
  record.halfPeriod = record.period / 2;
}

bool Ending(const QuakeRecord& record) { return record.fading != 0 || record.stopping != 0; }
bool Counted(const QuakeRecord& record) { return record.count > 0 || record.fade > 0; }

// Setting fading also ends the counting in the steps, so the start time is taken once. A fade of 2
// with a period of 300 ms lasts 600 ms.
void StartFadeOut(QuakeRecord& record, QuakeWork& work) {
  record.fading = 1;
  work.fadeOutStart = AnimClock;
  work.fadeOutDuration = ClampedProduct(record.period, record.fade);
}

int SinceClock(int32_t start) { return std::max(WrapSub(AnimClock, start), 0); }

// The fade-in's percent, linear over its duration.
int FadeInPercent(const QuakeWork& work) {
  // A duration of 0 means no fade-in, so a cleared work runs at full amplitude.
  if (work.fadeInDuration <= 0) return kFullPercent;
  const int since = SinceClock(work.fadeInStart);
  if (since >= work.fadeInDuration) return kFullPercent;
  return static_cast<int>(int64_t{since} * kFullPercent / work.fadeInDuration);
}

// v faded linearly to 0 over duration ms from start.
int FadeOut(int v, int32_t start, int32_t duration) {
  const int since = SinceClock(start);
  if (duration <= 0 || since >= duration) return 0;
  // With v at 80 and 250 of 1000 ms gone, c is 75 and the result 60.
  const int c = kFullPercent - static_cast<int>(int64_t{since} * kFullPercent / duration);
  return c == kFullPercent ? v : v * c / kFullPercent;
}

// The two fades multiply, so a stop during a fade-out goes on from the present level: halfway
// through both, 100 becomes 50 and then 25.
int FadeOutAndStop(const QuakeRecord& record, const QuakeWork& work, int q) {
  if (record.fading != 0 && q > 0) q = FadeOut(q, work.fadeOutStart, work.fadeOutDuration);
  if (record.stopping != 0 && q > 0) q = FadeOut(q, work.stopStart, work.stopDuration);
  return q;
}

bool Suppressed(bool hold) {
  const int state = CurrentProcState();
  return SkipTransitions != 0 || state == kProcMessWindMsgBk || state == kProcMessWindMsgBkMove ||
         state == kProcFullScreenMsgBk || LiveStateBlock.exCallInProgress != 0 ||
         (hold && SpecialCallActive != 0);
}

// The alternate mode's offset of one axis in step 0 or 1.
int AlternateOffset(int amp, int mode, int stepIndex) {
  // The one-sided modes cover the same distance as the two-sided one: amp 5 flips between 10 and
  // 0, -10 and 0, or 5 and -5.
  switch (mode) {
    case kQuakePositive:
      return stepIndex == 0 ? 2 * amp : 0;
    case kQuakeNegative:
      return stepIndex == 0 ? -2 * amp : 0;
    default:
      return stepIndex == 0 ? amp : -amp;
  }
}

// The axes a wave type moves and the sides they swing to.
struct WaveAxes {
  bool x;
  bool y;
  uint8_t modeX;
  uint8_t modeY;
};

WaveAxes WaveAxesOf(int type) {
  switch (type) {
    case 0:
      return {false, true, kQuakeBothSides, kQuakeBothSides};
    case 1:
      return {true, false, kQuakeBothSides, kQuakeBothSides};
    case 4:
      return {false, true, kQuakeBothSides, kQuakeNegative};
    case 5:
      return {false, true, kQuakeBothSides, kQuakePositive};
    case 6:
      return {true, false, kQuakeNegative, kQuakeBothSides};
    case 7:
    case 20:
      return {true, false, kQuakePositive, kQuakeBothSides};
    case 8:
      return {true, true, kQuakeNegative, kQuakeNegative};
    case 9:
      return {true, true, kQuakePositive, kQuakeNegative};
    case 10:
      return {true, true, kQuakeNegative, kQuakePositive};
    case 11:
      return {true, true, kQuakePositive, kQuakePositive};
    default:
      return {true, true, kQuakeBothSides, kQuakeBothSides};  // 2, 3 and unknown types
  }
}

}  // namespace

// The start times and the percent that are kept have no effect by themselves, because the
// durations and the fading and stopping flags are reset.
void QuakeClear(QuakeRecord& record, QuakeWork& work) {
  const int32_t period = record.period;
  const int32_t centreX = record.centreX;
  const int32_t centreY = record.centreY;
  record = QuakeRecord{};
  record.period = period;
  record.centreX = centreX;
  record.centreY = centreY;
  const int32_t previousX = work.x.previous;
  const int32_t previousY = work.y.previous;
  const int32_t fadeInStart = work.fadeInStart;
  const int32_t fadeOutStart = work.fadeOutStart;
  const int32_t stopStart = work.stopStart;
  const int32_t percent = work.percent;
  work = QuakeWork{};
  work.x.previous = previousX;
  work.y.previous = previousY;
  work.fadeInStart = fadeInStart;
  work.fadeOutStart = fadeOutStart;
  work.stopStart = stopStart;
  work.percent = percent;
}

int QuakeSetupWave(QuakeRecord& record, int ampX, int ampY, int periodX, int periodY, int count,
                   int fade, int type) {
  count = std::max(count, 0);
  fade = std::max(fade, 0);
  periodX = std::max(periodX, 0);
  periodY = std::max(periodY, 0);
  ampX /= 2;
  ampY /= 2;
  const WaveAxes axes = WaveAxesOf(type);
  // A zero amplitude makes QuakeWaveAxis return 0 for a still axis, and a zero period keeps that
  // axis out of the maximum taken for record.period.
  if (!axes.x) ampX = periodX = 0;
  if (!axes.y) ampY = periodY = 0;
  record.ampX = LimitAmp(ampX, ScreenW());
  record.ampY = LimitAmp(ampY, ScreenH());
  record.periodX = periodX;
  record.periodY = periodY;
  record.modeX = axes.modeX;
  record.modeY = axes.modeY;
  record.count = count;
  record.fade = fade;
  const bool circle = type == 3;
  const int floor = type == 2 || circle ? kMinCirclePeriod : kMinPeriod;
  // This period times the count and the fade, while periodX and periodY drive the sines unchanged.
  // Type 2 with periods 60 and 80 gets 100 and follows the sine; type 1 with 60 keeps 60 and flips
  // every 30 ms.
  record.period = std::max({periodX, periodY, floor});
  record.state = circle ? kQuakeCircle : kQuakeWave;
  record.fadeIn = circle ? 1 : 0;
  SetAlternate(record);
  return circle ? record.period : 0;
}

int QuakeSetupPattern(QuakeRecord& record, int pattern, int count, int fade) {
  if (pattern < 0 || pattern >= kShakePatternCount) return 0;
  const ShakePattern& steps = Gameexe.tables.shakePattern[pattern];
  if (steps.count <= 0) return 0;
  int64_t period = 0;
  // A pattern's period is one pass through its steps and sets the fade-out's length: steps of 40,
  // 60 and 50 ms with a fade of 2 fade over 300 ms.
  for (int i = 0; i < steps.count && i < kShakeStepCount; ++i) period += StepTime(steps.step[i]);
  record.state = kQuakePattern;
  record.pattern = pattern;
  record.count = std::max(count, 0);
  record.fade = std::max(fade, 0);
  record.period = static_cast<int32_t>(std::min<int64_t>(period, INT32_MAX));
  return 0;
}

int QuakeSetupZoom(QuakeRecord& record, int amp, int period, int count, int fade, int centreX,
                   int centreY) {
  constexpr int kMaxZoomAmp = 255;
  if (amp <= 0 || amp > kMaxZoomAmp) amp = kMaxZoomAmp;
  record.ampX = LimitAmp(amp / 2, ScreenW());
  record.ampY = 0;
  // The positive mode turns the halved amplitude back into a swing from 0 upwards: 255 is stored
  // as 127 and moves between 0 and 254.
  record.modeX = kQuakePositive;
  record.period = record.periodX = std::max(period, kMinPeriod);
  record.periodY = 0;
  SetAlternate(record);
  record.count = std::max(count, 0);
  record.fade = std::max(fade, 0);
  record.state = kQuakeZoom;
  record.centreX = std::clamp(centreX, 0, std::max(ScreenW() - 1, 0));
  record.centreY = std::clamp(centreY, 0, std::max(ScreenH() - 1, 0));
  return 0;
}

void QuakeStartFadeIn(QuakeWork& work, int fadeInDuration) {
  if (fadeInDuration > 0) {
    work.fadeInDuration = fadeInDuration;
    work.percent = 0;
    work.fadeInStart = AnimClock;
    return;
  }
  work.fadeInDuration = 0;
  work.percent = kFullPercent;
}

// A timed stop leaves the record running with its flag set; the step functions apply the fade and
// clear the record when it reaches 0.
void QuakeStop(QuakeRecord& record, QuakeWork& work, int time) {
  if (record.state == kQuakeOff) return;
  if (time <= 0 || record.stopping != 0) {
    QuakeClear(record, work);
    return;
  }
  record.stopping = 1;
  work.stopStart = AnimClock;
  work.stopDuration = time;
}

// QuakeStep also calls this on suppressed frames, where an endless quake keeps its phase and step
// index but begins its current step anew.
void QuakeRestoreCheck(QuakeRecord& record, QuakeWork& work) {
  if (record.state == kQuakeOff) return;
  if (Counted(record) || Ending(record)) {
    QuakeClear(record, work);
    return;
  }
  work.x.output = 0;
  work.y.output = 0;
  work.stepTime = 0;
}

// The sine is divided by d instead of being multiplied by amp: amp 10 gives d = 3251 and a peak of
// 10. As d comes from the sine of 85 degrees, the truncated quotient already reaches amp there,
// and the offset holds its extreme around the crest.
int QuakeWaveAxis(int amp, int period, int mode, int percent, bool cosine, int delta,
                  int32_t& phase) {
  // Returns before the phase advances, so an axis at 0 percent stands still in its cycle; it also
  // keeps 0 out of the remainder and the division below.
  if (period <= 0 || amp == 0 || percent == 0) return 0;
  phase = static_cast<int32_t>((int64_t{phase} + delta) % period);
  constexpr int32_t kSine85 = 32512;  // SinDeg(85)
  constexpr int32_t kSine90 = 32640;  // SinDeg(90)
  int d = kSine85 / amp;
  // An amp beyond 32512 would give a divisor of 0.
  if (d == 0) d = amp > 0 ? 1 : -1;
  int from = 0;
  int base = 0;
  // One-sided swings shift the sine by its peak and start where the sum is 0: in positive mode
  // with amp 10, base 10 plus sine -10 at 270 degrees gives 0, and half a period later the offset
  // is 20.
  if (mode == kQuakePositive) {
    from = 270;
    base = kSine90 / d;
  } else if (mode == kQuakeNegative) {
    from = 90;
    base = -(kSine90 / d);
  }
  const int angle = InterpolateByTime(from, from + 359, phase, 0, static_cast<uint32_t>(period));
  int output = base + (cosine ? CosDeg(angle) : SinDeg(angle)) / d;
  if (percent != kFullPercent) output = output * percent / kFullPercent;
  return output;
}

void QuakeStepWave(QuakeRecord& record, QuakeWork& work, int delta) {
  if (record.fading == 0 && Counted(record)) {
    work.elapsed =
        static_cast<int32_t>(std::min<int64_t>(int64_t{work.elapsed} + delta, INT32_MAX));
    // A count of 3 with a period of 200 ms is over once elapsed passes 600. With a count of 0 and
    // a fade, the fade-out starts on the first frame whose delta is above 0.
    if (work.elapsed > ClampedProduct(record.count, record.period)) {
      if (ClampedProduct(record.fade, record.period) <= 0) {
        QuakeClear(record, work);
        return;
      }
      StartFadeOut(record, work);
    }
  }
  const int p = FadeInPercent(work);
  work.percent = p;
  constexpr int kRightAngle = 90;
  // Bends the linear fade-in into a slow start: p of 0 gives 0, 50 gives about 30, and 100 gives
  // 100.
  int q = kFullPercent -
          SinDeg(kRightAngle - p * kRightAngle / kFullPercent) * kFullPercent / SinDeg(kRightAngle);
  q = FadeOutAndStop(record, work, q);
  // The cosine puts Y a quarter period ahead of X, which draws the circle; a zoom has no Y
  // amplitude, so its Y stays 0.
  const bool yCosine = record.state == kQuakeCircle || record.state == kQuakeZoom;
  work.x.output =
      QuakeWaveAxis(record.ampX, record.periodX, record.modeX, q, false, delta, work.x.phase);
  work.y.output =
      QuakeWaveAxis(record.ampY, record.periodY, record.modeY, q, yCosine, delta, work.y.phase);
  // Comes after the outputs are written because QuakeClear resets them. Testing Ending keeps a
  // fade-in, which also starts at 0 percent, from ending the quake.
  if (Ending(record) && q <= 0) QuakeClear(record, work);
}

void QuakeStepPattern(QuakeRecord& record, QuakeWork& work, int delta) {
  const bool alternate = record.state != kQuakePattern;
  const bool known = record.pattern >= 0 && record.pattern < kShakePatternCount;
  const ShakePattern* pattern = alternate || !known ? nullptr : &PatternOf(record);
  const int steps =
      alternate ? 2 : (pattern != nullptr ? std::clamp(pattern->count, 0, kShakeStepCount) : 0);
  if (steps == 0) {
    work.x.output = work.y.output = 0;
    return;
  }
  if (work.stepIndex < 0 || work.stepIndex >= steps) work.stepIndex = 0;
  const int duration = alternate ? record.halfPeriod : StepTime(pattern->step[work.stepIndex]);
  work.stepTime =
      static_cast<int32_t>(std::min<int64_t>(int64_t{work.stepTime} + delta, INT32_MAX));
  if (work.stepTime >= duration) {
    // Surplus time is dropped and a call advances by one step at most: with 16 ms frames a 25 ms
    // step lasts 32 ms.
    work.stepTime = 0;
    if (++work.stepIndex >= steps) {
      work.stepIndex = 0;
      if (work.loops < INT32_MAX) ++work.loops;
    }
  }
  // Counts whole passes, not time: a count of 2 is over when the second pass wraps to step 0. A
  // count of 0 with a fade starts fading in the first frame.
  if (record.fading == 0 && Counted(record) && work.loops >= record.count) {
    if (record.fade <= 0) {
      QuakeClear(record, work);
      return;
    }
    StartFadeOut(record, work);
  }
  int p = FadeInPercent(work);
  work.percent = p;
  p = FadeOutAndStop(record, work, p);
  if (alternate) {
    work.x.output = AlternateOffset(record.ampX, record.modeX, work.stepIndex) * p / kFullPercent;
    work.y.output = AlternateOffset(record.ampY, record.modeY, work.stepIndex) * p / kFullPercent;
  } else {
    const ShakeStep& step = pattern->step[work.stepIndex];
    work.x.output = static_cast<int32_t>(int64_t{step.x} * p / kFullPercent);
    work.y.output = static_cast<int32_t>(int64_t{step.y} * p / kFullPercent);
  }
  if (Ending(record) && p <= 0) QuakeClear(record, work);
}

void QuakeStep(QuakeRecord& record, QuakeWork& work, int delta, bool markRedraw, bool hold) {
  if (Suppressed(hold)) {
    // The restore check returns early for a record that is off, so the outputs are zeroed here
    // first.
    work.x.output = work.y.output = 0;
    QuakeRestoreCheck(record, work);
  } else {
    switch (record.state) {
      case kQuakeWave:
      case kQuakeCircle:
      case kQuakeZoom:
        if (record.alternate != 0) {
          QuakeStepPattern(record, work, delta);
        } else {
          QuakeStepWave(record, work, delta);
        }
        break;
      case kQuakePattern:
        QuakeStepPattern(record, work, delta);
        break;
      default:
        work.x.output = work.y.output = 0;
        break;
    }
  }
  // Comparing with the last frame gives a quake that ended in this call the repaint that takes the
  // picture back to 0.
  if (markRedraw && (work.x.output != work.x.previous || work.y.output != work.y.previous)) {
    RequestFullRedraw();
  }
  work.x.previous = work.x.output;
  work.y.previous = work.y.output;
}

bool QuakeIsTimed(const QuakeRecord& record) {
  return record.state != kQuakeOff && Counted(record);
}

void RepairLoadedQuakeRecord(QuakeRecord& record) {
  const bool badPattern =
      record.state == kQuakePattern && (record.pattern < 0 || record.pattern >= kShakePatternCount);
  if (record.state < kQuakeOff || record.state > kQuakeZoom || badPattern) {
    record = QuakeRecord{};
    return;
  }
  if (record.modeX > kQuakeNegative) record.modeX = kQuakeBothSides;
  if (record.modeY > kQuakeNegative) record.modeY = kQuakeBothSides;
  record.ampX = LimitAmp(record.ampX, ScreenW());
  record.ampY = LimitAmp(record.ampY, ScreenH());
  record.count = std::max(record.count, 0);
  record.fade = std::max(record.fade, 0);
  record.period = std::max(record.period, 0);
  record.periodX = std::max(record.periodX, 0);
  record.periodY = std::max(record.periodY, 0);
  // Derives alternate and halfPeriod anew from the period. Pattern records are left out because
  // SetAlternate would set their pattern to -1 when the steps add up to less than 100 ms.
  if (record.state != kQuakeOff && record.state != kQuakePattern) SetAlternate(record);
  record.centreX = std::clamp(record.centreX, 0, std::max(ScreenW() - 1, 0));
  record.centreY = std::clamp(record.centreY, 0, std::max(ScreenH() - 1, 0));
}

int QuakeFrameDelta(int32_t previousTime) {
  if (ExcallFreezeFlag != 0) return 0;
  // A stall of 900 ms moves phases and steps by 250 ms; fades and stops read AnimClock themselves
  // and are not held back by this limit.
  return std::clamp(WrapSub(AnimClock, previousTime), 0, kQuakeMaxDelta);
}

}  // namespace sf
