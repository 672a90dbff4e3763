/*
 * Lets the strength and sign of each wind channel's two components wander at random. InitWind
 * seeds the components and the shared step time, so it has to run before StepWind, which measures
 * the elapsed time once and hands it to every component. In each component two periodic random
 * walks choose a strength level and a direction, and the values then glide toward that target
 * instead of jumping.
 */
#include "objects/wind.h"

#include <algorithm>
#include <cstdlib>

#include "base/clocks.h"
#include "base/maths.h"
#include "objects/obj_hooks.h"

namespace sf {

WindChannel WindChannels[kWindChannelCount];

namespace {

constexpr int32_t kWalkPeriod = 500;
constexpr int32_t kRateDivisor = 40;
constexpr int32_t kMaxElapsed = 250;
// Low, middle and high strength per channel; the equal values of the last row pin its strength at
// 100, so only its sign varies.
constexpr int32_t kPresets[kWindChannelCount][3] = {{0, 50, 100},  {20, 60, 100}, {40, 70, 100},
                                                    {60, 80, 100}, {80, 90, 100}, {100, 100, 100}};

int32_t WindLastStep = 0;

uint32_t Random() { return GetRandom(2); }

// The value moved n toward the target, stopping at it.
int32_t MoveToward(int32_t value, int32_t target, int32_t n) {
  if (value < target) return std::min(value + n, target);
  return std::max(value - n, target);
}

void InitComponent(WindComponent* c, const int32_t (&preset)[3]) {
  *c = {};
  c->low = preset[0];
  c->middle = preset[1];
  c->high = preset[2];
  c->value = c->middle;
  c->negative = static_cast<int32_t>(Random() & 1);
  c->signedValue = c->negative != 0 ? -c->middle : c->middle;
  c->strength.period = c->direction.period = kWalkPeriod;
  c->rateDivisor = kRateDivisor;
}

// The walk's drawn state: the same one only counts; a new one starts its hold. 1 when changed.
int TakeWalkState(WindWalk* walk, int32_t b, const int32_t (&holdByMagnitude)[5]) {
  // The counter runs on past the hold here, so the walk draws again at its next period instead of
  // holding anew.
  if (b == walk->state) {
    ++walk->counter;
    return 0;
  }
  walk->state = b;
  walk->counter = 0;
  walk->hold = holdByMagnitude[std::abs(b)];
  return 1;
}

}  // namespace

int32_t WeatherElapsed(int32_t lastStep) {
  if (ObjEngine.animationFrozen() != 0) return 0;
  const int32_t t = WrapSub(AnimClock, lastStep);
  // A clock that ran backwards or jumped far counts as one capped step.
  return t < 0 || t > kMaxElapsed ? kMaxElapsed : t;
}

void InitWind() {
  for (int i = 0; i < kWindChannelCount; ++i) {
    InitComponent(&WindChannels[i].a, kPresets[i]);
    InitComponent(&WindChannels[i].b, kPresets[i]);
  }
  WindLastStep = AnimClock;
}

void StepWind() {
  const int32_t t = WeatherElapsed(WindLastStep);
  for (WindChannel& channel : WindChannels) {
    StepWindComponent(&channel.a, t);
    StepWindComponent(&channel.b, t);
  }
  // Also moved on while frozen, so the frozen time is not caught up afterwards.
  WindLastStep = AnimClock;
}

void StepWindComponent(WindComponent* c, int32_t elapsed) {
  c->strength.elapsed += elapsed;
  if (c->strength.period > 0 && c->strength.elapsed >= c->strength.period) {
    WindWalkStrength(&c->strength);
  }
  c->direction.elapsed += elapsed;
  int changed = 0;
  if (c->direction.period > 0 && c->direction.elapsed >= c->direction.period) {
    changed = WindWalkDirection(&c->direction);
  }
  if (c->direction.state > 0) c->negative = 0;
  if (c->direction.state < 0) c->negative = 1;
  // A newly drawn direction skips the glide for this step, and its time does not enter the
  // remainder.
  if (changed != 0) return;
  const int32_t divisor = c->rateDivisor > 0 ? c->rateDivisor : kRateDivisor;
  // The remainder keeps short frames from being lost: 30 left over plus 16 elapsed at divisor 40
  // moves 1 and leaves 6.
  const int32_t n = (c->remainder + elapsed) / divisor;
  c->remainder = (c->remainder + elapsed) % divisor;
  const int32_t state = c->strength.state;
  const int32_t target = state > 0 ? c->high : state < 0 ? c->low : c->middle;
  c->value = MoveToward(c->value, target, n);
  // After a sign flip this passes through zero gradually, while the unsigned value does not dip.
  c->signedValue = MoveToward(c->signedValue, c->negative != 0 ? -target : target, n);
}

int WindWalkStrength(WindWalk* walk) {
  walk->elapsed %= walk->period;
  if (walk->counter < walk->hold) {
    ++walk->counter;
    return 0;
  }
  int32_t b = walk->state;
  if (Random() % 100 >= 50) {
    const int32_t c = static_cast<int32_t>(Random() % 5);
    if (walk->state == 0) {
      b = (Random() & 1) != 0 ? c : -c;
    } else {
      const bool positive = (Random() & 1) != 0;
      // A nonzero level falls back to the middle in 80 of 100 such draws.
      b = Random() % 100 < 80 ? 0 : positive ? c : -c;
    }
  }
  static constexpr int32_t kHold[5] = {10, 4, 6, 8, 10};
  return TakeWalkState(walk, b, kHold);
}

int WindWalkDirection(WindWalk* walk) {
  walk->elapsed %= walk->period;
  if (walk->counter < 2 || walk->counter < walk->hold) {
    ++walk->counter;
    return 0;
  }
  int32_t b = walk->state;
  if (walk->state == 0 || Random() % 100 >= 50) {
    // Zero is redrawn, so a drawn direction has a sign; its magnitude only sets the hold.
    do {
      b = static_cast<int32_t>(Random() % 5);
      if ((Random() & 1) != 0) b = -b;
    } while (b == 0);
  }
  static constexpr int32_t kHold[5] = {4, 4, 8, 12, 16};
  return TakeWalkState(walk, b, kHold);
}

}  // namespace sf
