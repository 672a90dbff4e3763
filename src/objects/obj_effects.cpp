/*
 * Runs the timed effects of display objects: it arms, advances, stops and queries the channels
 * kept in an object's ObjEffects and its motion slots. A setter fills a channel and Arm() gives it
 * its length; after that, one evaluation per frame moves its time on and writes the result into a
 * DisplayParams, an x/y offset or a set of motion sums. A nonzero length marks a channel as
 * running (the show/hide effect also counts its delay), and a channel clears it once its time or
 * count is used up. Because the time advances inside the evaluation, evaluating twice in one frame
 * would run an effect at double pace. The functions taking an object and a side look up the record
 * and pass the work to the per-record functions.
 */
#include "objects/obj_effects.h"

#include <algorithm>
#include <cstdlib>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/maths.h"
#include "base/system_save_record.h"
#include "objects/children/obj_child_effects.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"

namespace sf {
namespace {

// The evaluation loops index the channel arrays with these counts, so they must not exceed the
// array sizes; Channel() takes its bound from the arrays themselves.
constexpr int kWaveChannels = 5;
constexpr int kFlashChannels = 4;
constexpr int kColWaveChannels = 4;
constexpr int kCycleChannels = 3;

// A channel runs while its length is positive; a negative length only a damaged save can hold.
template <typename C>
bool On(const C& c) {
  return c.length > 0;
}

template <typename C>
void Off(C* c) {
  // Clearing the length is enough to stop a channel. Its settings and times stay in place until
  // the next setter overwrites them.
  c->length = 0;
}

// Arming: first frame, speed 1, a negative delay as time already run.
template <typename C>
void Arm(C* c, int length, int delay) {
  c->delay = delay >= 0 ? delay : 0;
  // Negated in 64 bits because INT_MIN has no positive int counterpart. A delay of -30 gives delay
  // 0 and elapsed 30, so the effect begins 30 units in.
  c->elapsed = delay < 0 ? -static_cast<int64_t>(delay) : 0;
  // Makes the first Advance() keep the time as it is, so the first evaluation shows the starting
  // state and not one that is a frame late.
  c->firstFrame = 1;
  c->speed = 1;
  c->length = length;
}

// The channel advance: the first frame keeps its time; otherwise speed x the frame's time.
// Times are unsigned 32-bit, so a long-running channel wraps instead of overflowing.
template <typename C>
uint32_t Advance(C* c, bool* waiting) {
  if (c->firstFrame) {
    c->firstFrame = 0;
  } else {
    // Speed is 1 after Arm() and is changed by the Finish functions: with speed 4 and a frame time
    // of 16 the channel moves on by 64.
    const uint32_t step =
        static_cast<uint32_t>(c->speed) * static_cast<uint32_t>(AnimClockCompanion);
    c->elapsed = static_cast<int32_t>(static_cast<uint32_t>(c->elapsed) + step);
  }
  // The comparison below includes equality, so a channel armed with delay 0 still counts as
  // waiting on its first frame, when elapsed is 0.
  const uint32_t elapsed = static_cast<uint32_t>(c->elapsed);
  const uint32_t delay = static_cast<uint32_t>(c->delay);
  *waiting = elapsed <= delay;
  return *waiting ? 0 : elapsed - delay;
}

// An endless channel keeps its time inside one period; the stored elapsed loses the whole ones.
template <typename C>
uint32_t FoldEndless(C* c, uint32_t t, uint32_t period) {
  // With period 1000 and delay 100, an elapsed of 2400 gives t 2300; 2000 is taken off, leaving
  // elapsed 400 and t 300. Keeping the time in the first period also matters when a count is set
  // later: a count of 1 then lets the current period run out instead of ending a long-running
  // channel at once.
  if (period == 0 || t < period) return t;
  const uint32_t whole = t - t % period;
  c->elapsed = static_cast<int32_t>(static_cast<uint32_t>(c->elapsed) - whole);
  return t - whole;
}

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// Scales v by f, where 255 stands for one. The product is formed in 64 bits and the division
// truncates toward zero: 200 at 128 gives 100.
int32_t Mul255(int32_t v, int32_t f) { return static_cast<int32_t>(int64_t{v} * f / 255); }

// Zero counts as positive, so the result can replace an amplitude that rounding has brought to 0.
int32_t Sign(int32_t v) { return v < 0 ? -1 : 1; }

// The value of an AnimValue from `from` to `to` over duration with an easing at t.
int32_t Ease(int32_t from, int32_t to, uint32_t duration, int easing, uint32_t t) {
  AnimValue v{};
  v.start = from;
  v.end = to;
  v.type = easing;
  v.duration = duration;
  return AnimValueEval(v, t);
}

// One sample of a wave. When ended is true the value is 0 and the repeats (or the period) are used
// up, which callers take as the signal to switch the channel off.
struct Wave {
  int32_t value;
  bool ended;
};

// The wave W(t, c, n, type, shape, p) of Wave and ColWave channels; an endless wave's time has
// already been folded into one period.
Wave WaveAt(uint32_t t, int32_t c, int32_t n, int type, int shape, uint32_t p) {
  // Shape 0 is a full sine around zero. Shape 1 is a full turn from 270 degrees, lifted further
  // down so that it runs from 0 to c and back. Shape 2 is the half turn 0..179, which rises to c
  // and returns.
  int start = 0;
  int span = 359;
  if (shape == 1) start = 270;
  if (shape == 2) span = 179;
  // Shapes other than 2 spread c from trough to crest, so the swing to either side is half of it:
  // 100 becomes 50. The values 1 and -1 are kept, since 1 would shift to 0 and the wave would
  // stand still.
  if (shape != 2 && (c <= -2 || c >= 2)) c >>= 1;
  if (p == 0) return {0, true};
  int64_t periods = 0;  // whole periods passed (type 1)
  uint64_t period = p;
  int32_t amplitude = c;
  if (n <= 0) {
    t %= p;
  } else if (n == 1 || type < 1 || type > 3) {
    // One repeat, or a type outside 1..3, gives n equal periods with no decay. The limit n * p is
    // formed in 64 bits because it can exceed 32.
    if (uint64_t{t} >= uint64_t{static_cast<uint32_t>(n)} * p) return {0, true};
    t %= p;
  } else if (type == 1) {
    if (uint64_t{t} >= uint64_t{static_cast<uint32_t>(n)} * p) return {0, true};
    // Type 1 keeps the period length and remembers how many have passed; the decay itself is
    // applied to the finished value at the end.
    periods = t / p;
    t %= p;
  } else if (type == 2) {
    // Type 2 shortens and weakens the periods in equal steps of 1/n. With p 1000, amplitude 100
    // and n 4 the periods last 1000, 750, 500 and 250 at amplitudes 100, 75, 50 and 25. The loop
    // takes whole periods off t until t falls inside one.
    for (int64_t k = 0;; ++k) {
      if (k >= n) return {0, true};
      const int64_t step = k * (int64_t{p} * 100 / n) / 100;
      period = static_cast<uint64_t>(std::max<int64_t>(int64_t{p} - step, 0));
      if (period == 0) return {0, true};
      amplitude = static_cast<int32_t>(c - k * (int64_t{c} * 100 / n) / 100);
      // A small amplitude can round to 0 in a late period; one unit in the original direction
      // keeps the wave moving and keeps the division by the amplitude valid.
      if (amplitude == 0) amplitude = Sign(c);
      if (t < period) break;
      t -= static_cast<uint32_t>(period);
    }
  } else {
    // Type 3 multiplies period and amplitude by r percent after each repeat, with r chosen by the
    // repeat count. For n 3, r is 48: periods of 1000, 480 and 230, amplitudes of 100, 48 and 23.
    static constexpr int kBounce[] = {0, 0, 40, 48, 54, 60, 65, 69, 72, 74};
    const int r = n >= 10 ? 75 : kBounce[n];
    for (int k = 0;; ++k) {
      if (t < period) break;
      t -= static_cast<uint32_t>(period);
      // Tested after a full period has been taken off t, so exactly n periods are played before
      // the wave ends.
      if (k + 1 >= n) return {0, true};
      period = period * r / 100;
      amplitude = amplitude * r / 100;
      if (amplitude == 0) amplitude = Sign(c);
      // Many repeats shrink the period to nothing: the bounce is over.
      if (period == 0) return {0, true};
    }
  }
  if (amplitude == 0) return {0, false};
  // Dividing by the sine of 85 degrees, not 90, lets the crest reach the full amplitude in spite
  // of integer truncation.
  const int32_t h = SinDeg(85);
  int32_t l = h / amplitude;
  // An amplitude larger than h would give a divisor of 0; with 1 the swing is simply limited to
  // the sine's own scale.
  if (l == 0) l = 1;
  // Degrees covered so far in this period. Half way through a shape 0 wave this is 179 of 359, so
  // the value is close to its zero crossing.
  const int64_t swept = std::min<int64_t>(span, int64_t{span} * t / static_cast<int64_t>(period));
  int64_t value = SinDeg(start + static_cast<int32_t>(swept)) / l;
  // Sine at 270 degrees is the lowest point, so adding the amplitude moves the start to about 0
  // and the crest to about twice the halved c.
  if (shape == 1) value += h / l;
  // Done after the lift, so a shape 1 wave shrinks toward its base and not toward its middle. With
  // n 4, the third period (periods 2) has half the value.
  if (type == 1 && n >= 2) value = value * (n - periods) / n;
  return {static_cast<int32_t>(value), false};
}

// A level 0..255 of a Flash or ColWave channel applied to the descriptor.
void ApplyPulse(int channel, int r, int g, int b, int level, DisplayParams* d) {
  // Channel 0 adds a signed tone, 1 mixes in a colour, 2 moves the reverse amount, and the rest
  // fade the alpha. Several channels, and the descriptor's own values, combine here, so these
  // cases build on what is already in d.
  switch (channel) {
    case 0:
      d->toneR += Mul255(r, level);
      d->toneG += Mul255(g, level);
      d->toneB += Mul255(b, level);
      break;
    case 1:
      // With no colour set yet there is nothing to mix with, so the new colour is taken whole and
      // the level becomes its amount. Otherwise colour and amount move toward their targets by the
      // level: amount 100 at level 128 becomes 177.
      if (d->colourAmount == 0) {
        d->colourR = static_cast<uint8_t>(r);
        d->colourG = static_cast<uint8_t>(g);
        d->colourB = static_cast<uint8_t>(b);
        d->colourAmount = static_cast<uint8_t>(level);
      } else {
        d->colourR = static_cast<uint8_t>(d->colourR + Mul255(r - d->colourR, level));
        d->colourG = static_cast<uint8_t>(d->colourG + Mul255(g - d->colourG, level));
        d->colourB = static_cast<uint8_t>(d->colourB + Mul255(b - d->colourB, level));
        d->colourAmount =
            static_cast<uint8_t>(d->colourAmount + Mul255(255 - d->colourAmount, level));
      }
      break;
    case 2: {
      // Past 255 the amount turns back, so a full pulse inverts what is there: 100 + 255 = 355
      // becomes 155, which is 255 - 100.
      const int v = d->reverse + level;
      d->reverse = static_cast<uint8_t>(v <= 255 ? v : 510 - v);
      break;
    }
    default: {
      // For this channel r is the alpha to reach at full level, and g and b are not used. With r
      // 128 the factor is 255 at level 0 and 128 at level 255, so an opaque object dips to 128.
      const int a = Clamp(r, 0, 255);
      const int factor = 255 - Mul255(255 - a, level);
      d->alpha = static_cast<uint8_t>(Mul255(d->alpha, factor));
      break;
    }
  }
}

int32_t* MotionTarget(ObjMotionDeltas* s, const ObjMotion& m, int k) {
  // Maps component k (0..3) of a motion to the sum it feeds; null means the motion has no such
  // component and the caller skips it. Position and replacement-position motions share x and y, so
  // their offsets add up.
  switch (m.id) {
    case kMotionPos:
    case kMotionRepPos:
      return k == 0 ? &s->x : k == 1 ? &s->y : nullptr;
    case kMotionHeight:
      return k == 0 ? &s->height : nullptr;
    case kMotionScale:
      return k == 0 ? &s->scaleX : k == 1 ? &s->scaleY : nullptr;
    case kMotionRotate:
      return k == 0 ? &s->rotate : nullptr;
    case kMotionPal:
      return k == 0 ? &s->palR : k == 1 ? &s->palG : k == 2 ? &s->palB : nullptr;
    case kMotionCol:
      return k == 0 ? &s->colR : k == 1 ? &s->colG : k == 2 ? &s->colB : &s->colRate;
    case kMotionTr:
      return k == 0 ? &s->tr : nullptr;
    case kMotionMono:
      return k == 0 ? &s->mono : nullptr;
    case kMotionReverse:
      return k == 0 ? &s->reverse : nullptr;
    case kMotionBright:
      return k == 0 ? &s->bright : nullptr;
    case kMotionRepTr:
      // subIndex picks the slot and comes from the record, so it is checked against the array
      // before use.
      return k == 0 && m.subIndex < kObjRepSlots ? &s->repTr[m.subIndex] : nullptr;
    case kMotionDispArea:
      return &s->dispArea[k];
    case kMotionDispRect:
      return &s->dispRect[k];
    case kMotionCenterRep:
      return k == 0 ? &s->centerRepX : k == 1 ? &s->centerRepY : nullptr;
    case kMotionCenterPos:
      return k == 0 ? &s->centerPosX : k == 1 ? &s->centerPosY : nullptr;
    default:
      return nullptr;
  }
}

// The easings of a motion as AnimValue types: 3 and 4 quartic, 255 held, the rest linear.
int MotionEasing(uint8_t easing) {
  return easing == 3 || easing == 4 || easing == 255 ? easing : 0;
}

// Slides of the show/hide effect, one axis of distance dist.
int32_t SlideValue(int mode, int dist, bool showing, uint32_t t, uint32_t L) {
  // The work is done on the absolute distance and the sign of dist is put back at the end. dist
  // must not be 0, since modes 6 to 8 divide by it, and L must be at least 4 so that the quarter
  // is not 0; EvalObjDispEffect ensures both.
  const int32_t m = std::abs(dist);
  const uint32_t quarter = (L / 2) / 2;
  const uint32_t threeQuarters = L / 2 + quarter;
  const auto theta = [&](int from, int to) { return InterpolateByTime(from, to, t, 0, L); };
  int64_t v = 0;
  if (mode == 1) {
    // With a distance of 100, L 400 and t 100, showing gives 75 and hiding 25.
    v = showing ? m - int64_t{m} * t / L : int64_t{m} * t / L;
  } else if (mode == 2 || mode == 3) {
    const int32_t eased = Ease(0, m, L, mode == 2 ? 4 : 3, t);
    v = showing ? m - eased : eased;
  } else if (mode == 4 || mode == 5) {
    const int32_t half = m / 2;
    const int32_t u = half != 0 ? SinDeg(85) / half : 0;
    // Also taken for a distance of 1, where half is 0, and for distances beyond the sine's scale:
    // the axis then does not slide.
    if (u == 0) return 0;
    if (mode == 4) {
      // Hiding sweeps 270 to 569 degrees: it starts at 0, passes the full distance at 450 and ends
      // near a quarter of it. Showing starts near a quarter, swings out to the full distance and
      // comes back to 0.
      v = SinDeg(showing ? theta(330, 629) : theta(270, 569)) / u + SinDeg(90) / u;
    } else {
      // Showing starts at about 0.85 of the distance, overshoots to the other side by about 0.15
      // and settles near 0. Hiding plays this backwards: a short pull the opposite way, then out.
      v = SinDeg(45) / u - SinDeg(showing ? theta(270, 494) : theta(405, 629)) / u;
    }
  } else if (mode >= 6 && mode <= 8) {
    const int32_t u = SinDeg(85) / m;
    if (u == 0) return 0;
    // Modes 6, 7 and 8 sweep about 0.75, 1.75 and 2.75 turns. Showing begins at 90 degrees, the
    // full distance, and ends at a zero crossing; hiding begins at a zero crossing and ends at
    // 269, the negative crest, which the sign change below turns into the full distance.
    static constexpr int kShowEnd[] = {359, 719, 1079};
    static constexpr int kHideEnd[] = {269, 629, 989};
    v = SinDeg(showing ? theta(90, kShowEnd[mode - 6]) : theta(0, kHideEnd[mode - 6])) / u;
    if (showing) {
      if (mode == 6) {
        // Mode 6 keeps its full swing for the first quarter and then damps it to nothing: with L
        // 400, t 250 is 150 of 300, so half the swing is left. Modes 7 and 8 damp over the whole
        // length.
        if (t > quarter) {
          const uint32_t run = std::min(t - quarter, threeQuarters);
          v = v * (100 - int64_t{run} * 100 / threeQuarters) / 100;
        }
      } else {
        v = v * (100 - int64_t{t} * 100 / L) / 100;
      }
    } else {
      if (mode == 6) {
        // The swing grows over the first three quarters and is at full size for the last one,
        // mirroring the showing case.
        if (t < threeQuarters) v = v * (int64_t{t} * 100 / threeQuarters) / 100;
      } else {
        v = v * (int64_t{t} * 100 / L) / 100;
      }
      v = -v;
    }
  } else {
    return 0;
  }
  return static_cast<int32_t>(dist < 0 ? -v : v);
}

// The zoom factor of one axis of the show/hide effect.
int32_t ZoomFactor(int mode, int z, bool showing, uint32_t t, uint32_t L) {
  // Eases the time, not the factor, so the three modes share the linear formula below.
  const uint32_t tt = mode == 1 ? t : static_cast<uint32_t>(Ease(0, L, L, mode == 2 ? 4 : 3, t));
  const int64_t gap = std::abs(z - 1000);
  const int64_t moved = tt >= L ? gap : gap * tt / L;
  // Factors are in thousandths. Showing goes from z to 1000 and hiding from 1000 to z; with z 500
  // at half time both give 750, with z 1500 both give 1250.
  if (showing) return static_cast<int32_t>(z < 1000 ? z + moved : z - moved);
  return static_cast<int32_t>(z < 1000 ? 1000 - moved : 1000 + moved);
}

bool SlideActive(const DispEffect& e) {
  // Also decides how the fade is timed, so the mode range here must match the modes SlideValue
  // knows.
  return e.slideMode >= 1 && e.slideMode <= 8 && (e.slideX != 0 || e.slideY != 0);
}

bool CircleActive(const DispEffect& e) {
  return e.circleMode >= 1 && e.circleMode <= 3 && e.circleRadius != 0 && e.circleTurns > 0;
}

// The channel of a group, null outside it.
template <typename C, size_t N>
C* Channel(C (&group)[N], int channel) {
  // A channel number outside the array yields null; the setters and stoppers then do nothing and
  // the busy checks answer 0.
  return channel >= 0 && channel < static_cast<int>(N) ? &group[channel] : nullptr;
}
template <typename C, size_t N>
const C* Channel(const C (&group)[N], int channel) {
  return channel >= 0 && channel < static_cast<int>(N) ? &group[channel] : nullptr;
}

template <typename C>
int CountedBusy(const C* c, int count) {
  // A count of 0 means endless. Such a channel is reported as not busy, since it has no end to
  // wait for.
  return c && c->length != 0 && count != 0 ? 1 : 0;
}

// Capped because a plain cast would wrap: 256 would become speed 0 and freeze the channel.
uint8_t SpeedByte(int speed) { return static_cast<uint8_t>(std::min(speed, 255)); }

// Finish of a counted channel.
template <typename C>
void FinishCounted(C* c, int16_t* count, int speed) {
  if (!c || c->length == 0) return;
  // An endless channel needs a count or it would run on at the higher speed without ending. Its
  // time has been folded into the first period, so a count of 1 ends it with the current one.
  if (*count <= 0) *count = 1;
  if (speed <= 0) {
    Off(c);
  } else {
    c->speed = SpeedByte(speed);
  }
}

void FinishDisp(DispEffect* e, int speed) {
  // The show/hide effect can be pending with length 0 and a delay, so both fields decide whether
  // there is something to finish, and both are cleared.
  if (e->length == 0 && e->delay == 0) return;
  if (speed <= 0) {
    e->length = 0;
    e->delay = 0;
  } else {
    e->speed = SpeedByte(speed);
  }
}

int CheckChannel(const ObjEffects& e, int code) {
  // The chain of comparisons below depends on the busy codes rising in this order: show/hide,
  // wave, flash, colour wave, cycle, blink. FinishChannel() relies on the same order, so a new
  // code has to fit into both.
  if (code == kBusyDisp) return e.disp.length != 0 || e.disp.delay != 0 ? 1 : 0;
  if (code < kBusyFlashFirst) return IsWaveChannelBusy(&e, code - kBusyWaveFirst);
  if (code < kBusyColWaveFirst) return IsFlashChannelBusy(&e, code - kBusyFlashFirst);
  if (code < kBusyCycleFirst) return IsColWaveChannelBusy(&e, code - kBusyColWaveFirst);
  if (code < kBusyTrBlink) return IsCycleChannelBusy(&e, code - kBusyCycleFirst);
  return IsTrBlinkBusy(&e, 0);
}

void FinishChannel(ObjEffects* e, int code, int speed) {
  if (code == kBusyDisp) return FinishDisp(&e->disp, speed);
  if (code < kBusyFlashFirst) return FinishWaveChannel(e, code - kBusyWaveFirst, speed);
  if (code < kBusyColWaveFirst) return FinishFlashChannel(e, code - kBusyFlashFirst, speed);
  if (code < kBusyCycleFirst) return FinishColWaveChannel(e, code - kBusyColWaveFirst, speed);
  if (code < kBusyTrBlink) return FinishCycleChannel(e, code - kBusyCycleFirst, speed);
  FinishTrBlink(e, 0, speed);
}

// Negative counts become 0, which the evaluation treats as endless.
int16_t Count16(int v) { return static_cast<int16_t>(std::max(v, 0)); }

// Visits the records of a range in upward order; nothing unless both ends lie in 0..N-1.
template <typename F>
void ForRange(int object1, int object2, int side, F&& visit) {
  int count = 0;
  if (!OrderObjRange(&object1, &object2, &count)) return;
  for (int i = object1; i <= object2; ++i) {
    // Objects without a record are passed over, so a range may contain gaps.
    if (ObjectRecord* record = GetObjRecord(i, side)) visit(record);
  }
}

template <typename F>
void ForObject(int object, int side, F&& visit) {
  if (ObjectRecord* record = GetObjRecord(object, side)) visit(record);
}

}  // namespace

// Advances the motions and adds up their current offsets. Motions that feed the same target are
// summed, so several can move one value at the same time.
void SumObjMotionDeltas(ObjMotion* motions, ObjMotionDeltas* deltas) {
  *deltas = {};
  for (int i = 0; i < kObjMotionSlots; ++i) {
    ObjMotion& m = motions[i];
    if (!On(m)) continue;
    bool waiting = false;
    // The waiting flag is not used: during the delay t is 0, so the motion contributes its full
    // delta and the object stays at its starting point until the motion begins.
    const uint32_t t = Advance(&m, &waiting);
    const uint32_t duration = static_cast<uint32_t>(m.length);
    // At its end a motion contributes nothing, which matches the 0 that the easing runs toward.
    if (t >= duration) {
      Off(&m);
      continue;
    }
    for (int k = 0; k < 4; ++k) {
      // The offset runs from the delta down to 0. A linear motion with delta -200 and length 400
      // gives -150 at t 100.
      if (m.delta[k] == 0) continue;
      if (int32_t* target = MotionTarget(deltas, m, k)) {
        *target += Ease(m.delta[k], 0, duration, MotionEasing(m.easing), t);
      }
    }
  }
}

const ObjMotionDeltas& StepObjMotions(ObjMotion* motions, ObjMotionDeltas* scratch) {
  // Most objects run no motion; their frame then clears no sums.
  static constexpr ObjMotionDeltas kStill{};
  // This scan does not advance the motions. When none is running the scratch is left as it was, so
  // callers must read the returned reference and not the scratch they passed in.
  if (std::none_of(motions, motions + kObjMotionSlots, [](const ObjMotion& m) { return On(m); })) {
    return kStill;
  }
  SumObjMotionDeltas(motions, scratch);
  return *scratch;
}

// Multiplies the object's alpha with its replacement slots and the two animation alphas, where 255
// stands for one. An alpha of 200 with one slot at 128 gives 100. A null repTrOffsets means no
// offsets.
int CalcObjTotalTr(uint8_t* out, const ObjectRecord& record, const int32_t* repTrOffsets,
                   int trOffset) {
  const ObjParamBlock& p = record.params;
  int64_t a = int64_t{p.tr} + trOffset;
  for (int k = 0; k < kObjRepSlots; ++k) {
    const int64_t f = int64_t{p.repTr[k]} + (repTrOffsets ? repTrOffsets[k] : 0);
    // Multiplying by 255 and dividing by 255 changes nothing, so that case is skipped here and
    // below.
    if (f != 255) a = a * f / 255;
  }
  if (record.ganTr != 255) a = a * record.ganTr / 255;
  if (record.savedGanFrame.alpha != 255) a = a * record.savedGanFrame.alpha / 255;
  // Clamped once at the end, so a sum above 255 still counts in full before the factors: 300 with
  // a slot at 128 gives 150, not 128.
  const int result = static_cast<int>(std::clamp<int64_t>(a, 0, 255));
  *out = static_cast<uint8_t>(result);
  return result;
}

int CalcObjRepTrTotal(const ObjParamBlock& block, uint8_t* out) {
  // Like CalcObjTotalTr, but for the replacement slots alone: slot 0 is the starting value and the
  // others scale it.
  int b = block.repTr[0];
  for (int k = 1; k < kObjRepSlots; ++k) {
    if (block.repTr[k] != 255) b = b * block.repTr[k] / 255;
  }
  b = Clamp(b, 0, 255);
  *out = static_cast<uint8_t>(b);
  return b;
}

// Channels 0 to 2 shift the object, 3 scales it and 4 turns it. Offsets and angle are added and
// zoom is multiplied, so the results stack with what the caller has already put there.
void EvalObjWaveEffects(ObjEffects* effects, DisplayParams* d, int* offsetX, int* offsetY) {
  for (int ch = 0; ch < kWaveChannels; ++ch) {
    WaveEffect& w = effects->wave[ch];
    if (!On(w)) continue;
    bool waiting = false;
    uint32_t t = Advance(&w, &waiting);
    if (w.amplitudeX == 0 && w.amplitudeY == 0) {
      Off(&w);
      continue;
    }
    // While waiting, a wave leaves the object untouched, unlike a cycle, which already applies its
    // start value.
    if (waiting) continue;
    const uint32_t p = static_cast<uint32_t>(w.length);
    if (w.repeatCount <= 0) t = FoldEndless(&w, t, p);
    int32_t amplitude[2] = {w.amplitudeX, w.amplitudeY};
    double ratio[2] = {1, 1};
    if (ch == 3) {
      int16_t* stored[2] = {&w.amplitudeX, &w.amplitudeY};
      for (int axis = 0; axis < 2; ++axis) {
        // Zoom amplitudes are target factors in thousandths, converted here into a wave around
        // 1000. The limited value is written back to the channel.
        if (w.waveShape == 0) {
          const int a = Clamp(*stored[axis], 100, 10000);
          *stored[axis] = static_cast<int16_t>(a);
          if (a >= 1000) {
            // Doubled because WaveAt halves shape 0. For a 2000 the amplitude is 2000, so the wave
            // swings by 1000: up to 2000, and down to 500 once the negative half is divided by the
            // ratio 2.
            amplitude[axis] = 2 * a - 2000;
            ratio[axis] = a / 1000.0;
          } else {
            // Below 1000 the inverse factor is used with a negative amplitude, so the wave shrinks
            // first. For a 500, g is 2000 and the amplitude -2000: first down to 500, then up to
            // 2000.
            const int g = static_cast<int>(1000.0 / a * 1000);
            amplitude[axis] = (1000 - g) * 2;
            ratio[axis] = g / 1000.0;
          }
        } else {
          const int a = Clamp(*stored[axis], 0, 10000);
          *stored[axis] = static_cast<int16_t>(a);
          // The other shapes stay on one side of 1000: a 1500 gives amplitude 500 and a zoom
          // between 1000 and 1500.
          amplitude[axis] = a - 1000;
        }
      }
    }
    Wave v[2];
    for (int axis = 0; axis < 2; ++axis) {
      // An axis without amplitude counts as ended, so the channel stops as soon as the other axis
      // is done.
      v[axis] = amplitude[axis] == 0
                    ? Wave{0, true}
                    : WaveAt(t, amplitude[axis], w.repeatCount, w.waveType, w.waveShape, p);
    }
    if (v[0].ended && v[1].ended) {
      Off(&w);
      continue;
    }
    if (ch < 3) {
      *offsetX += v[0].value;
      *offsetY += v[1].value;
    } else if (ch == 3) {
      int32_t* zoom[2] = {&d->zoomX, &d->zoomY};
      for (int axis = 0; axis < 2; ++axis) {
        int32_t value = v[axis].value;
        // Turns the lower half into the reciprocal of the upper one; without this a swing of 1000
        // would shrink the object to nothing.
        if (w.waveShape == 0 && value < 0) value = static_cast<int32_t>(value / ratio[axis]);
        const int32_t z = std::max(0, value + 1000);
        *zoom[axis] = static_cast<int32_t>(z / 1000.0 * *zoom[axis]);
      }
    } else {
      // Only the x value turns the object; the y amplitude can merely keep the channel running.
      d->angle += v[0].value;
    }
  }
}

// Flashes switch between full level and none every half period. The level and the colour then go
// to ApplyPulse, which knows what the channel number affects.
void EvalObjFlashEffects(ObjEffects* effects, DisplayParams* d) {
  for (int ch = 0; ch < kFlashChannels; ++ch) {
    FlashEffect& f = effects->flash[ch];
    if (!On(f)) continue;
    bool waiting = false;
    uint32_t t = Advance(&f, &waiting);
    const uint64_t h = static_cast<uint32_t>(f.length);
    const uint64_t fadeOut = static_cast<uint32_t>(std::max<int32_t>(f.fadeOut, 0));
    int level = 0;
    // Starting from the stored phase means that a waiting channel shows no phase change and draws
    // no random colour.
    int phase = f.lastPhase;
    if (!waiting) {
      if (f.pulseCount > 0) {
        // n pulses have n - 1 gaps between them, so the last gap is left out and the fade-out
        // follows the last pulse directly. With 3 pulses of 100, D is 500: lit at 0..100, 200..300
        // and 400..500.
        const uint64_t D = (2 * uint64_t{static_cast<uint16_t>(f.pulseCount)} - 1) * h;
        if (t >= D + fadeOut) {
          Off(&f);
          continue;
        }
        if (t >= D) {
          // Reached only with a positive fadeOut, because with 0 the test above has already ended
          // the channel. With fadeOut 100, the level 50 units after D is 128.
          level = static_cast<int>(255 - (t - D) * 255 / fadeOut);
          phase = 1;
        } else {
          const uint64_t tt = t % (2 * h);
          // Phase 0 is the lit half. The comparison is strict, so t equal to h is still lit.
          phase = tt > h ? 1 : 0;
          level = phase ? 0 : 255;
        }
      } else {
        t = FoldEndless(&f, t, static_cast<uint32_t>(std::min<uint64_t>(2 * h, UINT32_MAX)));
        const uint64_t tt = t % (2 * h);
        phase = tt > h ? 1 : 0;
        level = phase ? 0 : 255;
      }
    }
    // A phase change triggers a new random colour. SetFlashChannel stores 99, which matches
    // neither phase, so the first running frame draws one as well.
    const bool changed = phase != f.lastPhase;
    if (changed) f.lastPhase = static_cast<uint8_t>(phase);
    int r = f.r, g = f.g, b = f.b;
    if (ch <= 1 && (f.randomMode == 1 || f.randomMode == 2)) {
      if (changed) {
        // The new colour is stored in the channel and holds until the next change. Channel 0 is a
        // tone that may be negative, so its range is shifted down by 255; channel 1 takes colour
        // bytes.
        for (int16_t* c : {&f.r, &f.g, &f.b}) {
          *c = static_cast<int16_t>(ch == 0 ? static_cast<int>(GetRandom(2) % 511) - 255
                                            : static_cast<int>(GetRandom(2) & 255));
        }
      }
      r = f.r, g = f.g, b = f.b;
      // Mode 2 stays lit through the gaps and changes colour each half period. The final fade is
      // not disturbed, since its level stays at 1 or more until the channel ends.
      if (f.randomMode == 2 && !waiting && level == 0) level = 255;
    } else if (ch == 0) {
      r = Clamp(r, -255, 255), g = Clamp(g, -255, 255), b = Clamp(b, -255, 255);
    } else if (ch == 1) {
      r = Clamp(r, 0, 255), g = Clamp(g, 0, 255), b = Clamp(b, 0, 255);
    }
    ApplyPulse(ch, r, g, b, level, d);
  }
}

// Colour waves share their targets with the flashes but swell smoothly instead of switching.
void EvalObjColWaveEffects(ObjEffects* effects, DisplayParams* d) {
  for (int ch = 0; ch < kColWaveChannels; ++ch) {
    ColWaveEffect& c = effects->colWave[ch];
    if (!On(c)) continue;
    bool waiting = false;
    uint32_t t = Advance(&c, &waiting);
    int level = 0;
    if (!waiting) {
      const uint32_t p = static_cast<uint32_t>(c.length);
      if (c.repeatCount <= 0) t = FoldEndless(&c, t, p);
      // Type 0 with shape 1 gives equal periods that rise from about 0 to about 254 and fall
      // again; 255 is halved to 127 and then lifted, which costs the last step.
      const Wave w = WaveAt(t, 255, c.repeatCount, 0, 1, p);
      if (w.ended) {
        Off(&c);
        continue;
      }
      level = w.value;
    }
    int r = c.r, g = c.g, b = c.b;
    if (ch == 0) r = Clamp(r, -255, 255), g = Clamp(g, -255, 255), b = Clamp(b, -255, 255);
    if (ch == 1) r = Clamp(r, 0, 255), g = Clamp(g, 0, 255), b = Clamp(b, 0, 255);
    ApplyPulse(ch, r, g, b, level, d);
  }
}

// Cycles ramp from start to end and jump back at each new period. Channel 0 shifts, 1 turns and 2
// scales the object.
void EvalObjCycleEffects(ObjEffects* effects, DisplayParams* d, int* offsetX, int* offsetY) {
  for (int ch = 0; ch < kCycleChannels; ++ch) {
    CycleEffect& c = effects->cycle[ch];
    if (!On(c)) continue;
    bool waiting = false;
    uint32_t t = Advance(&c, &waiting);
    const uint32_t p = static_cast<uint32_t>(c.length);
    const int32_t start[2] = {c.startX, c.startY};
    const int32_t end[2] = {c.endX, c.endY};
    // The ramp stays 0 while the channel waits, so the start value already applies during the
    // delay.
    int64_t ramp[2] = {0, 0};
    if (!waiting) {
      if (c.repeatCount <= 0) t = FoldEndless(&c, t, p);
      const bool over =
          c.repeatCount > 0 && uint64_t{t} >= uint64_t{static_cast<uint16_t>(c.repeatCount)} * p;
      // A cycle whose start equals its end has nothing to animate and is switched off. As with a
      // finished one, the start value is still applied in this last frame.
      const bool still = start[0] == end[0] && start[1] == end[1];
      if (over || still) {
        Off(&c);
      } else {
        for (int axis = 0; axis < 2; ++axis) {
          // With a start of 0, an end of 3600 and p 1000, t 250 gives 900. The difference is taken
          // in 64 bits because both ends are full 32-bit values.
          ramp[axis] = int64_t{t % p} * (int64_t{end[axis]} - start[axis]) / p;
        }
      }
    }
    const int32_t vx = static_cast<int32_t>(start[0] + ramp[0]);
    const int32_t vy = static_cast<int32_t>(start[1] + ramp[1]);
    if (ch == 0) {
      *offsetX += vx;
      *offsetY += vy;
    } else if (ch == 1) {
      int32_t value = vx;
      // A running turn adds at least one unit in its direction, so it does not pass through
      // exactly 0 at the start of a period.
      if (!waiting && value == 0) value = end[0] < start[0] ? -1 : 1;
      d->angle += value;
    } else {
      // The values are factors in thousandths: 1500 enlarges by half, and 0 in startX makes the
      // object vanish until the cycle leaves it.
      d->zoomX = static_cast<int32_t>(vx / 1000.0 * d->zoomX);
      d->zoomY = static_cast<int32_t>(vy / 1000.0 * d->zoomY);
    }
  }
}

// Plays five phases in turn: shown, fading out, hidden, fading in, shown. With startShown 0 the
// result is inverted, so the same phases begin hidden.
void EvalObjTrBlinkEffect(ObjEffects* effects, DisplayParams* d) {
  TrBlinkEffect& b = effects->trBlink;
  if (!On(b)) return;
  bool waiting = false;
  uint32_t t = Advance(&b, &waiting);
  const bool shownFirst = b.startShown != 0;
  // Used as it stands during the delay, so a blink that starts hidden hides the object before it
  // begins.
  int factor = shownFirst ? 255 : 0;
  if (!waiting) {
    uint64_t period = 0;
    // The period is added up from the phases; the stored length serves only to mark the blink as
    // running.
    for (int32_t phase : b.phase) period += static_cast<uint32_t>(std::max(phase, 0));
    if (period == 0) {
      Off(&b);
      return;
    }
    if (b.repeatCount > 0 &&
        uint64_t{t} >= uint64_t{static_cast<uint16_t>(b.repeatCount)} * period) {
      Off(&b);
      return;
    }
    if (b.repeatCount <= 0) {
      t = FoldEndless(&b, t, static_cast<uint32_t>(std::min<uint64_t>(period, UINT32_MAX)));
    }
    uint64_t tt = t % period;
    const uint64_t A = static_cast<uint32_t>(std::max(b.phase[0], 0));
    const uint64_t B = static_cast<uint32_t>(std::max(b.phase[1], 0));
    const uint64_t C = static_cast<uint32_t>(std::max(b.phase[2], 0));
    const uint64_t D = static_cast<uint32_t>(std::max(b.phase[3], 0));
    // Stays at 255 for the first phase and for the fifth, which none of the branches below covers.
    int shown = 255;
    if (tt < A) {
      shown = 255;
    } else if (tt < A + B) {
      // An empty phase cannot be entered, so B is not 0 here, nor D below. With phases of 100, 50,
      // 100 and 50, t 125 gives 255 - 127 = 128.
      shown = static_cast<int>(255 - (tt - A) * 255 / B);
    } else if (tt < A + B + C) {
      shown = 0;
    } else if (tt < A + B + C + D) {
      shown = static_cast<int>((tt - A - B - C) * 255 / D);
    }
    factor = shownFirst ? shown : 255 - shown;
  }
  d->alpha = static_cast<uint8_t>(Mul255(d->alpha, factor));
}

// Plays the transition after an object has been switched: disp is the new state, nonzero for
// showing. The effect works on top of the object's own position, zoom, angle and alpha.
void EvalObjDispEffect(DispEffect* e, DisplayParams* d, int disp, int* offsetX, int* offsetY) {
  // Length 0 with a delay still counts as armed and goes on below as the shortest effect.
  if (e->length <= 0 && e->delay == 0) return;
  if (e->instant || e->length < 0) {
    e->length = 0;
    e->delay = 0;
    return;
  }
  // At least 4, so that the quarter computed below is at least 1 and can be divided by.
  const uint32_t L = static_cast<uint32_t>(std::max<int32_t>(e->length, 4));
  bool waiting = false;
  const uint32_t t = Advance(e, &waiting);
  if (t >= L) {
    e->length = 0;
    e->delay = 0;
    return;
  }
  const bool showing = disp != 0;
  // While hiding, the object's state is already off, so it has to be forced visible for the
  // transition to be seen. While showing, the alpha below keeps it unseen at t 0.
  d->show = 1;
  const uint32_t half = L / 2;
  const uint32_t quarter = half / 2;
  const uint32_t threeQuarters = half + quarter;
  // Slides.
  if (e->slideX != 0) *offsetX += SlideValue(e->slideMode, e->slideX, showing, t, L);
  if (e->slideY != 0) *offsetY += SlideValue(e->slideMode, e->slideY, showing, t, L);
  // Zoom.
  if (e->zoomModeX >= 1 && e->zoomModeX <= 3 && e->zoomStartX != 1000) {
    const int64_t factor = ZoomFactor(e->zoomModeX, e->zoomStartX, showing, t, L);
    d->zoomX = static_cast<int32_t>(int64_t{d->zoomX} * factor / 1000);
  }
  if (e->zoomModeY >= 1 && e->zoomModeY <= 3 && e->zoomStartY != 1000) {
    const int64_t factor = ZoomFactor(e->zoomModeY, e->zoomStartY, showing, t, L);
    d->zoomY = static_cast<int32_t>(int64_t{d->zoomY} * factor / 1000);
  }
  // Circle.
  if (CircleActive(*e)) {
    // The radius is halved below, and 1 would become 0 and be divided by. The doubled value stays
    // in the effect.
    if (e->circleRadius == 1 || e->circleRadius == -1) e->circleRadius *= 2;
    const int32_t u = SinDeg(85) / (e->circleRadius / 2);
    if (u != 0) {
      // One degree short of the full turns. Mode 1 swings along x, mode 2 along y, and mode 3 uses
      // both for a real circle.
      const int64_t A = int64_t{e->circleTurns} * 360 - 1;
      const int32_t angle = static_cast<int32_t>(std::min<int64_t>(A, A * t / L));
      int64_t x = 0, y = 0;
      if (e->circleMode == 1) x = SinDeg(angle) / u;
      if (e->circleMode == 2) y = SinDeg(angle) / u;
      if (e->circleMode == 3) x = SinDeg(angle) / u, y = CosDeg(angle) / u;
      int64_t scale = 100;
      // Brings the swing to 0 at the object's resting place: the last quarter when showing, the
      // first when hiding. With L 400, showing at t 350 has 50 percent left. Mode 3 starts away
      // from the centre because of its cosine, and tapers over half the length.
      if (e->circleMode != 3) {
        if (showing && t > threeQuarters) {
          scale = 100 - int64_t{std::min(t - threeQuarters, quarter)} * 100 / quarter;
        } else if (!showing && t < quarter) {
          scale = int64_t{t} * 100 / quarter;
        }
      } else {
        if (showing && t > half) {
          scale = 100 - int64_t{std::min(t - half, half)} * 100 / half;
        } else if (!showing && t < half) {
          scale = int64_t{t} * 100 / half;
        }
      }
      *offsetX += static_cast<int32_t>(x * scale / 100);
      *offsetY += static_cast<int32_t>(y * scale / 100);
    }
  }
  // Spin.
  if (e->spinEasing != 0 && e->spinTurns != 0) {
    uint32_t tt = t;
    if (e->spinEasing == 2 || e->spinEasing == 3) {
      tt = static_cast<uint32_t>(Ease(0, L, L, e->spinEasing == 2 ? 4 : 3, t));
    }
    const int64_t n = std::abs(int{e->spinTurns});
    int64_t rotation = 0;
    // Angles are in tenths of a degree, so one turn is 3600. From 10 turns on the rotation moves
    // in whole degrees, below that in tenths: 2 turns at half time give 3599.
    if (n >= 10) {
      const int64_t R = n * 360 - 1;
      rotation = 10 * std::min(R * tt / L, R);
    } else {
      const int64_t R = n * 3600 - 1;
      rotation = std::min(R * tt / L, R);
    }
    d->angle += static_cast<int32_t>(e->spinTurns < 0 ? -rotation : rotation);
  }
  // Fade.
  int64_t a = 255;
  if (e->fade) {
    // A plain fade uses the whole length. With movement, showing is opaque after three quarters,
    // and hiding starts to fade after the first quarter, so the movement stays visible near the
    // resting place. With L 400, hiding at t 250 gives 128.
    if (!SlideActive(*e) && !CircleActive(*e)) {
      a = showing ? 255 * int64_t{t} / L : 255 - 255 * int64_t{t} / L;
    } else if (showing) {
      if (t < threeQuarters) a = 255 * int64_t{t} / threeQuarters;
    } else if (t > quarter) {
      a = 255 - 255 * int64_t{std::min(t - quarter, threeQuarters)} / threeQuarters;
    }
  } else if (showing && t == 0) {
    // Without a fade the object would otherwise stand at its starting place during the delay,
    // since t is 0 until the delay has passed.
    a = 0;
  }
  if (a <= 0) {
    d->alpha = 0;
  } else if (a < 255) {
    d->alpha = static_cast<uint8_t>(Mul255(d->alpha, static_cast<int32_t>(a)));
  }
}

int IsObjSwitchedOn(int objOnOff, int weatherOnOff) {
  const int32_t* shown = SystemSave.shownSwitches;  // weather, object 1, object 2
  // The two object switches hide something only while the engine's flag for that group is set as
  // well; the weather switch further down works without such a flag.
  if (objOnOff == 1 && shown[1] == 0 && ObjEngine.switchGroupFlag(1)) return 0;
  if (objOnOff == 2 && shown[2] == 0 && ObjEngine.switchGroupFlag(2)) return 0;
  if (weatherOnOff != 0 && shown[0] == 0) return 0;
  return 1;
}

void SetDispEffect(DispEffect* e, int instant, int duration, int delay, int fade, int slideMode,
                   int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
                   int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                   int circleTurns) {
  // Nothing to play: the effect is cleared. A duration of 0 with a positive delay is accepted and
  // leads to the shortest effect after the delay.
  if (instant == -1 || (duration <= 0 && delay <= 0)) {
    e->length = 0;
    e->delay = 0;
    return;
  }
  e->instant = static_cast<uint8_t>(instant);
  e->fade = static_cast<uint8_t>(fade);
  e->slideMode = static_cast<uint8_t>(slideMode);
  e->slideX = static_cast<int16_t>(slideX);
  e->slideY = static_cast<int16_t>(slideY);
  e->spinEasing = static_cast<uint8_t>(spinEasing);
  e->spinTurns = static_cast<int8_t>(spinTurns);
  e->zoomModeX = static_cast<uint8_t>(zoomModeX);
  e->zoomStartX = static_cast<int16_t>(zoomStartX);
  e->zoomModeY = static_cast<uint8_t>(zoomModeY);
  e->zoomStartY = static_cast<int16_t>(zoomStartY);
  e->circleMode = static_cast<uint8_t>(circleMode);
  e->circleRadius = static_cast<int16_t>(circleRadius);
  e->circleTurns = static_cast<uint8_t>(std::max(circleTurns, 0));
  Arm(e, std::max(duration, 0), delay);
}

void SetWaveChannel(ObjEffects* effects, int channel, int period, int delay, int amplitudeX,
                    int amplitudeY, int repeatCount, int waveType, int waveShape) {
  WaveEffect* w = Channel(effects->wave, channel);
  if (!w) return;
  // Stopped before the period is looked at, so setting a channel with a period of 0 or less is a
  // way to switch it off. The other channel setters work the same way.
  Off(w);
  if (period <= 0) return;
  w->amplitudeX = static_cast<int16_t>(amplitudeX);
  w->amplitudeY = static_cast<int16_t>(amplitudeY);
  w->repeatCount = Count16(repeatCount);
  w->waveType = static_cast<uint8_t>(waveType);
  w->waveShape = static_cast<uint8_t>(waveShape);
  Arm(w, period, delay);
}

void SetFlashChannel(ObjEffects* effects, int channel, int halfPeriod, int delay, int r, int g,
                     int b, int pulseCount, int fadeOut, int randomMode) {
  FlashEffect* f = Channel(effects->flash, channel);
  if (!f) return;
  Off(f);
  if (halfPeriod <= 0) return;
  f->r = static_cast<int16_t>(r);
  f->g = static_cast<int16_t>(g);
  f->b = static_cast<int16_t>(b);
  f->pulseCount = Count16(pulseCount);
  f->fadeOut = std::max(fadeOut, 0);
  f->randomMode = static_cast<uint8_t>(randomMode);
  // A value that is neither phase 0 nor 1, so that the first running frame counts as a phase
  // change.
  f->lastPhase = 99;
  Arm(f, halfPeriod, delay);
}

void SetColWaveChannel(ObjEffects* effects, int channel, int period, int delay, int r, int g, int b,
                       int repeatCount) {
  ColWaveEffect* c = Channel(effects->colWave, channel);
  if (!c) return;
  Off(c);
  if (period <= 0) return;
  c->r = static_cast<int16_t>(r);
  c->g = static_cast<int16_t>(g);
  c->b = static_cast<int16_t>(b);
  c->repeatCount = Count16(repeatCount);
  Arm(c, period, delay);
}

void SetCycleChannel(ObjEffects* effects, int channel, int period, int delay, int startX,
                     int startY, int endX, int endY, int repeatCount) {
  CycleEffect* c = Channel(effects->cycle, channel);
  if (!c) return;
  Off(c);
  if (period <= 0) return;
  c->startX = startX;
  c->startY = startY;
  c->endX = endX;
  c->endY = endY;
  c->repeatCount = Count16(repeatCount);
  Arm(c, period, delay);
}

void SetTrBlink(ObjEffects* effects, int delay, int startShown, int phaseA, int phaseB, int phaseC,
                int phaseD, int phaseE, int repeatCount) {
  TrBlinkEffect* b = &effects->trBlink;
  Off(b);
  // Summed in 64 bits because five int phases can overflow; a total that does not fit the 32-bit
  // length leaves the blink off.
  const int64_t period = int64_t{phaseA} + phaseB + phaseC + phaseD + phaseE;
  if (period <= 0 || period > INT32_MAX) return;
  b->startShown = static_cast<uint8_t>(startShown);
  const int phases[5] = {phaseA, phaseB, phaseC, phaseD, phaseE};
  std::copy_n(phases, 5, b->phase);
  b->repeatCount = Count16(repeatCount);
  Arm(b, static_cast<int>(period), delay);
}

void SetFlashCount(ObjEffects* effects, int channel, int pulseCount, int fadeOut) {
  FlashEffect* f = Channel(effects->flash, channel);
  if (!f) return;
  // At least 1, so an endless flash gets an end. With a count of 2 and a half period of 100 the
  // pulses end at 300, followed by the fade-out.
  f->pulseCount = static_cast<int16_t>(std::max(pulseCount, 1));
  f->fadeOut = std::max(fadeOut, 0);
}

int IsWaveChannelBusy(const ObjEffects* e, int channel) {
  const WaveEffect* c = Channel(e->wave, channel);
  return c ? CountedBusy(c, c->repeatCount) : 0;
}
int IsFlashChannelBusy(const ObjEffects* e, int channel) {
  const FlashEffect* c = Channel(e->flash, channel);
  return c ? CountedBusy(c, c->pulseCount) : 0;
}
int IsColWaveChannelBusy(const ObjEffects* e, int channel) {
  const ColWaveEffect* c = Channel(e->colWave, channel);
  return c ? CountedBusy(c, c->repeatCount) : 0;
}
int IsCycleChannelBusy(const ObjEffects* e, int channel) {
  const CycleEffect* c = Channel(e->cycle, channel);
  return c ? CountedBusy(c, c->repeatCount) : 0;
}
int IsTrBlinkBusy(const ObjEffects* e, int channel) {
  // There is a single blink, so channel 0 is the one valid number; the parameter keeps the form of
  // the other checks.
  return channel == 0 ? CountedBusy(&e->trBlink, e->trBlink.repeatCount) : 0;
}

void FinishWaveChannel(ObjEffects* e, int channel, int speed) {
  if (WaveEffect* c = Channel(e->wave, channel)) FinishCounted(c, &c->repeatCount, speed);
}
void FinishFlashChannel(ObjEffects* e, int channel, int speed) {
  if (FlashEffect* c = Channel(e->flash, channel)) FinishCounted(c, &c->pulseCount, speed);
}
void FinishColWaveChannel(ObjEffects* e, int channel, int speed) {
  if (ColWaveEffect* c = Channel(e->colWave, channel)) FinishCounted(c, &c->repeatCount, speed);
}
void FinishCycleChannel(ObjEffects* e, int channel, int speed) {
  if (CycleEffect* c = Channel(e->cycle, channel)) FinishCounted(c, &c->repeatCount, speed);
}
void FinishTrBlink(ObjEffects* e, int channel, int speed) {
  if (channel == 0) FinishCounted(&e->trBlink, &e->trBlink.repeatCount, speed);
}

int IsObjMotionBusy(const ObjMotion* motions, int code, int sub) {
  for (int i = 0; i < kObjMotionSlots; ++i) {
    const ObjMotion& m = motions[i];
    if (m.length == 0) continue;
    // kBusyAll matches a motion whatever its id and subIndex; otherwise both have to agree.
    if (code == kBusyAll || (m.id == code && m.subIndex == sub)) return 1;
  }
  return 0;
}

void FinishObjMotions(ObjMotion* motions, int code, int sub, int speed) {
  for (int i = 0; i < kObjMotionSlots; ++i) {
    ObjMotion& m = motions[i];
    if (m.length == 0) continue;
    if (code != kBusyAll && (m.id != code || m.subIndex != sub)) continue;
    if (speed <= 0) {
      // A stopped motion drops out of the sums, so the object stands at its end value from the
      // next evaluation on.
      Off(&m);
    } else {
      m.speed = SpeedByte(speed);
    }
  }
}

int CheckObjRecEvent(const ObjectRecord* record, int code, int sub) {
  if (record->type == kObjNone) return 0;
  // Effect codes lie in one closed range and ignore sub; codes outside it are compared with motion
  // ids.
  if (code >= kBusyDisp && code <= kBusyTrBlink) return CheckChannel(record->effects, code);
  if (code == kBusyAll) {
    for (int c = kBusyDisp; c <= kBusyTrBlink; ++c) {
      if (CheckChannel(record->effects, c)) return 1;
    }
  }
  return IsObjMotionBusy(record->motions, code, sub);
}

void FinishObjRecEvent(ObjectRecord* record, int code, int sub, int speed) {
  if (record->type == kObjNone) return;
  if (code >= kBusyDisp && code <= kBusyTrBlink)
    return FinishChannel(&record->effects, code, speed);
  if (code == kBusyAll) {
    for (int c = kBusyDisp; c <= kBusyTrBlink; ++c) FinishChannel(&record->effects, c, speed);
  }
  // With kBusyAll the motions are finished after the effects; otherwise the code and sub choose
  // which motions.
  FinishObjMotions(record->motions, code, sub, speed);
}

void ObjSetWave(int object, int side, int channel, int period, int delay, int amplitudeX,
                int amplitudeY, int repeatCount, int waveType, int waveShape) {
  // An object without a record is ignored without a report; the same holds for the other
  // single-object functions here.
  ForObject(object, side, [&](ObjectRecord* r) {
    SetWaveChannel(&r->effects, channel, period, delay, amplitudeX, amplitudeY, repeatCount,
                   waveType, waveShape);
  });
}
void ObjSetWaveRange(int object1, int object2, int side, int channel, int period, int delay,
                     int amplitudeX, int amplitudeY, int repeatCount, int waveType, int waveShape) {
  ForRange(object1, object2, side, [&](ObjectRecord* r) {
    SetWaveChannel(&r->effects, channel, period, delay, amplitudeX, amplitudeY, repeatCount,
                   waveType, waveShape);
  });
}
void ObjSetFlash(int object, int side, int channel, int halfPeriod, int delay, int r, int g, int b,
                 int pulseCount, int fadeOut, int randomMode) {
  ForObject(object, side, [&](ObjectRecord* rec) {
    SetFlashChannel(&rec->effects, channel, halfPeriod, delay, r, g, b, pulseCount, fadeOut,
                    randomMode);
  });
}
void ObjSetFlashRange(int object1, int object2, int side, int channel, int halfPeriod, int delay,
                      int r, int g, int b, int pulseCount, int fadeOut, int randomMode) {
  ForRange(object1, object2, side, [&](ObjectRecord* rec) {
    SetFlashChannel(&rec->effects, channel, halfPeriod, delay, r, g, b, pulseCount, fadeOut,
                    randomMode);
  });
}
void ObjSetColWave(int object, int side, int channel, int period, int delay, int r, int g, int b,
                   int repeatCount) {
  ForObject(object, side, [&](ObjectRecord* rec) {
    SetColWaveChannel(&rec->effects, channel, period, delay, r, g, b, repeatCount);
  });
}
void ObjSetColWaveRange(int object1, int object2, int side, int channel, int period, int delay,
                        int r, int g, int b, int repeatCount) {
  ForRange(object1, object2, side, [&](ObjectRecord* rec) {
    SetColWaveChannel(&rec->effects, channel, period, delay, r, g, b, repeatCount);
  });
}
void ObjSetCycle(int object, int side, int channel, int period, int delay, int startX, int startY,
                 int endX, int endY, int repeatCount) {
  ForObject(object, side, [&](ObjectRecord* rec) {
    SetCycleChannel(&rec->effects, channel, period, delay, startX, startY, endX, endY, repeatCount);
  });
}
void ObjSetCycleRange(int object1, int object2, int side, int channel, int period, int delay,
                      int startX, int startY, int endX, int endY, int repeatCount) {
  ForRange(object1, object2, side, [&](ObjectRecord* rec) {
    SetCycleChannel(&rec->effects, channel, period, delay, startX, startY, endX, endY, repeatCount);
  });
}
void ObjSetTrBlink(int object, int side, int delay, int startShown, int phaseA, int phaseB,
                   int phaseC, int phaseD, int phaseE, int repeatCount) {
  ForObject(object, side, [&](ObjectRecord* rec) {
    SetTrBlink(&rec->effects, delay, startShown, phaseA, phaseB, phaseC, phaseD, phaseE,
               repeatCount);
  });
}
void ObjSetTrBlinkRange(int object1, int object2, int side, int delay, int startShown, int phaseA,
                        int phaseB, int phaseC, int phaseD, int phaseE, int repeatCount) {
  ForRange(object1, object2, side, [&](ObjectRecord* rec) {
    SetTrBlink(&rec->effects, delay, startShown, phaseA, phaseB, phaseC, phaseD, phaseE,
               repeatCount);
  });
}

namespace {

template <typename C, size_t N>
void StopCounted(C (&group)[N], int channel, int count) {
  // The count is measured from the start of the channel's time. For an endless channel that is the
  // current period, so 1 ends it with this period; a counted channel already past the new count
  // ends at its next evaluation.
  if (C* c = Channel(group, channel)) c->repeatCount = static_cast<int16_t>(std::max(count, 1));
}

}  // namespace

void StopWaveChannel(ObjEffects* effects, int channel, int count, int waveType) {
  WaveEffect* w = Channel(effects->wave, channel);
  if (!w) return;
  w->repeatCount = static_cast<int16_t>(std::max(count, 1));
  // -1 keeps the type. Another type lets the wave run out: type 1 with count 3 plays the remaining
  // periods at 3/3, 2/3 and 1/3 of the swing. Decay needs a count of at least 2.
  if (waveType != -1) w->waveType = static_cast<uint8_t>(waveType);
}
void StopColWaveChannel(ObjEffects* effects, int channel, int count) {
  StopCounted(effects->colWave, channel, count);
}
void StopCycleChannel(ObjEffects* effects, int channel, int count) {
  StopCounted(effects->cycle, channel, count);
}
void StopTrBlink(ObjEffects* effects, int count) {
  effects->trBlink.repeatCount = static_cast<int16_t>(std::max(count, 1));
}

void ObjStopWave(int object, int side, int channel, int count, int waveType) {
  ForObject(object, side,
            [&](ObjectRecord* r) { StopWaveChannel(&r->effects, channel, count, waveType); });
}
void ObjStopWaveRange(int object1, int object2, int side, int channel, int count, int waveType) {
  ForRange(object1, object2, side,
           [&](ObjectRecord* r) { StopWaveChannel(&r->effects, channel, count, waveType); });
}
void ObjStopFlash(int object, int side, int channel, int count, int fadeOut) {
  // A flash is stopped by giving it a new count and fade-out, so it ends after a whole pulse and
  // not in the middle of one.
  ForObject(object, side,
            [&](ObjectRecord* r) { SetFlashCount(&r->effects, channel, count, fadeOut); });
}
void ObjStopFlashRange(int object1, int object2, int side, int channel, int count, int fadeOut) {
  ForRange(object1, object2, side,
           [&](ObjectRecord* r) { SetFlashCount(&r->effects, channel, count, fadeOut); });
}
void ObjStopColWave(int object, int side, int channel, int count) {
  ForObject(object, side,
            [&](ObjectRecord* r) { StopColWaveChannel(&r->effects, channel, count); });
}
void ObjStopColWaveRange(int object1, int object2, int side, int channel, int count) {
  ForRange(object1, object2, side,
           [&](ObjectRecord* r) { StopColWaveChannel(&r->effects, channel, count); });
}
void ObjStopCycle(int object, int side, int channel, int count) {
  ForObject(object, side, [&](ObjectRecord* r) { StopCycleChannel(&r->effects, channel, count); });
}
void ObjStopCycleRange(int object1, int object2, int side, int channel, int count) {
  ForRange(object1, object2, side,
           [&](ObjectRecord* r) { StopCycleChannel(&r->effects, channel, count); });
}
void ObjStopTrBlink(int object, int side, int count) {
  ForObject(object, side, [&](ObjectRecord* r) { StopTrBlink(&r->effects, count); });
}
void ObjStopTrBlinkRange(int object1, int object2, int side, int count) {
  ForRange(object1, object2, side, [&](ObjectRecord* r) { StopTrBlink(&r->effects, count); });
}

int ObjCheckEvent(int object, int side, int code, int sub) {
  const ObjectRecord* record = GetObjRecord(object, side);
  if (!record) return 0;
  // A parent counts as busy while its children are, even if its own record has nothing running.
  if (record->type == kObjParent && ObjChildCheckEventAll(object, side, code, sub)) return 1;
  return CheckObjRecEvent(record, code, sub);
}

int ObjCheckEventRange(int object1, int object2, int side, int code, int sub) {
  int count = 0;
  // A range that is not valid is reported as not busy, so a caller waiting on it goes on.
  if (!OrderObjRange(&object1, &object2, &count)) return 0;
  for (int i = object1; i <= object2; ++i) {
    if (ObjCheckEvent(i, side, code, sub)) return 1;
  }
  return 0;
}

int ObjCheckEventAll(int side, int code, int sub) {
  for (int i = 0; i < ObjCount(); ++i) {
    if (ObjCheckEvent(i, side, code, sub)) return 1;
  }
  return 0;
}

void ObjFinishEvent(int object, int side, int code, int sub, int speed) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (!record) return;
  // The children are finished with the same code and speed before the parent's own effects,
  // matching what ObjCheckEvent looks at; otherwise the parent could stay busy after being
  // finished.
  if (record->type == kObjParent) ObjChildFinishEventAll(object, side, code, sub, speed);
  FinishObjRecEvent(record, code, sub, speed);
}

void ObjFinishEventRange(int object1, int object2, int side, int code, int sub, int speed) {
  int count = 0;
  if (!OrderObjRange(&object1, &object2, &count)) return;
  // Goes through ObjFinishEvent and not straight to the record, so parents inside the range pass
  // the call on to their children.
  for (int i = object1; i <= object2; ++i) ObjFinishEvent(i, side, code, sub, speed);
}

void ObjFinishEventAll(int side, int code, int sub, int speed) {
  for (int i = 0; i < ObjCount(); ++i) ObjFinishEvent(i, side, code, sub, speed);
}

}  // namespace sf
