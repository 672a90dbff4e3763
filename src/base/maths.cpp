/*
 * Supplies integer trigonometry, random numbers, local time and two kinds of interpolation over
 * time. The sine functions share one table lookup, which the stepping function turns into a
 * percentage of a distance. GetRandom works on the single EngineRandom state: types 0 and 1 stir
 * the local time into its mixing word, while type 2 picks one of two draws by whether WaitClock
 * has moved since the last new-clock draw. Both draws add a CrtRandom value, whose state belongs
 * to the calling thread, and leave their result as the next mixing word.
 */
#include "base/maths.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "base/clocks.h"
#include "platform/clock.h"

namespace sf {

const std::uint8_t kSineTable[91] = {
    0,   4,   8,   13,  17,  22,  26,  31,  35,  39,  44,  48,  53,  57,  61,  65,  70,  74,  78,
    83,  87,  91,  95,  99,  103, 107, 111, 115, 119, 123, 127, 131, 135, 138, 142, 146, 149, 153,
    156, 160, 163, 167, 170, 173, 177, 180, 183, 186, 189, 192, 195, 198, 200, 203, 206, 208, 211,
    213, 216, 218, 220, 223, 225, 227, 229, 231, 232, 234, 236, 238, 239, 241, 242, 243, 245, 246,
    247, 248, 249, 250, 251, 251, 252, 253, 253, 254, 254, 254, 255, 255, 255};

RandomState EngineRandom = {};

namespace {

// The table's peak in SinDeg units, so that the percentage in StepTowardBySine reaches exactly
// 100.
constexpr std::int32_t kSineOne = 255 * 128;

// The angle arrives widened so that the cosine's quarter-turn shift cannot overflow.
std::int32_t SinWide(std::int64_t a) {
  // Brings the angle into -360 to 360. 360 itself stays and folds to table entry 0 below; 721
  // becomes 1.
  if (a > 360) {
    a -= 360 * ((a - 361) / 360 + 1);
  } else if (a < -360) {
    a += 360 * ((-361 - a) / 360 + 1);
  }
  if (a < 0) a += 360;
  // Folds onto the quarter wave the table holds: 270 gives 90, then the negated peak, -32640; 150
  // gives 30.
  std::int64_t b = a > 180 ? a - 180 : a;
  if (b > 90) b = 180 - b;
  const std::int32_t value = kSineTable[b] * 128;
  return a > 180 ? -value : value;
}

// Takes the time of day into the generator and returns the sum that both time mixes add.
std::uint32_t ReadTimeMix(RandomState& state) {
  const platform::LocalTime now = platform::GetLocalTime();
  state.hour = now.hour;
  state.minute = now.minute;
  state.second = now.second;
  state.milliseconds = now.milliseconds;
  const std::uint32_t ms = now.milliseconds;
  return ms + ms % 33 + now.hour + now.minute + now.second;
}

// The draw when the wait clock moved since the last one: the counters restart from it.
std::uint32_t DrawOnNewClock(RandomState& state, std::int32_t w) {
  state.lastWaitClock = w;
  // The sum wraps unsigned, but the shift is made on the signed value and so keeps its sign.
  const auto halved =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(w & 0xFFFF) + state.mix) >> 1;
  state.mix = static_cast<std::uint32_t>(halved) * 3u;
  const std::uint32_t result =
      state.mix + static_cast<std::uint32_t>(CrtRandom()) + static_cast<std::uint32_t>(w & 0xFFF);
  const std::int32_t restart[5] = {w & 0xFFFF, w & 0xFFF, w & 0xFF, w & 0xF, w & 0xF};
  std::copy(std::begin(restart), std::end(restart), state.counters);
  state.mix = result;
  return result;
}

// The draw within one frame: the running counters keep the numbers apart.
std::uint32_t DrawOnSameClock(RandomState& state) {
  static constexpr std::int32_t kSteps[5] = {10000, 1000, 100, 1, 1};
  std::uint32_t sum = 0;
  for (int i = 0; i < 5; ++i) {
    state.counters[i] = WrapAdd(state.counters[i], kSteps[i]);
    sum += static_cast<std::uint32_t>(state.counters[i]);
  }
  // The parity of the last counter, which steps by 1, chooses between the two multipliers.
  const auto t = static_cast<std::int32_t>(state.mix + sum);
  state.mix = (state.counters[4] & 1) ? static_cast<std::uint32_t>(t >> 2) * 3u
                                      : static_cast<std::uint32_t>(t >> 1) * 11u;
  const std::uint32_t result = static_cast<std::uint32_t>(CrtRandom()) + sum + state.mix;
  state.mix = result;

  // The limits are applied after the result is formed, so a counter past its limit still counts in
  // this draw and restarts from the clock's low bits for the next one.
  const std::int32_t w = WaitClock;
  if (state.counters[4] > 100) state.counters[4] = w & 0xF;
  if (state.counters[3] > 100) state.counters[3] = w & 0xF;
  if (state.counters[2] > 1000) state.counters[2] = w & 0xFF;
  if (state.counters[1] > 10000) state.counters[1] = w & 0xFFF;
  if (state.counters[0] > 100000) state.counters[0] = w & 0xFFFF;
  return result;
}

thread_local std::uint32_t crtRandomState = 1;

// Rounds half away from zero, saturating at the ends of the int range.
std::int32_t RoundHalfAway(double v) {
  // Clamping comes before the cast because converting an out-of-range double to an integer is
  // undefined. 2.5 gives 3 and -2.5 gives -3.
  v = v >= 0 ? v + 0.5 : v - 0.5;
  v = std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t SinDeg(std::int32_t angle) { return SinWide(angle); }

std::int32_t CosDeg(std::int32_t angle) { return SinWide(static_cast<std::int64_t>(angle) + 90); }

std::int32_t StepTowardBySine(std::int32_t angle, std::int32_t from, std::int32_t to) {
  angle = std::clamp(angle, 0, 89);
  // The angle runs back along the falling half of the sine: 0 reads sin 179 (1 percent), 30 reads
  // sin 149 (51 percent), 89 reads sin 90 (100 percent).
  const std::int64_t percent = std::int64_t{SinDeg(179 - angle)} * 100 / kSineOne;
  const std::int64_t distance = std::abs(std::int64_t{to} - from);
  // Scales distance + 1 and takes the 1 off again, so the end is met exactly and never passed.
  // From 0 to 10, angle 30 gives 11 * 51 / 100 = 5, hence 4; angle 89 gives 11, hence 10.
  std::int64_t d = (distance + 1) * percent / 100;
  if (d > 0) --d;
  return static_cast<std::int32_t>(from < to ? from + d : from - d);
}

void GetLocalTimeFields(int* year, int* month, int* day, int* weekday, int* hour, int* minute,
                        int* second, int* milliseconds) {
  // One reading fills all fields, so they belong to the same moment.
  const platform::LocalTime now = platform::GetLocalTime();
  if (year) *year = now.year;
  if (month) *month = now.month;
  if (day) *day = now.day;
  if (weekday) *weekday = now.dayOfWeek;
  if (hour) *hour = now.hour;
  if (minute) *minute = now.minute;
  if (second) *second = now.second;
  if (milliseconds) *milliseconds = now.milliseconds;
}

std::uint32_t GetRandom(int type) {
  RandomState& state = EngineRandom;
  switch (type) {
    case 0:
      state.mix = ReadTimeMix(state) * 0x01010101u + (state.mix << 24);
      // Uses the milliseconds that ReadTimeMix has just stored, and reseeds only the calling
      // thread's generator.
      SeedCrtRandom(static_cast<std::uint32_t>(state.milliseconds));
      return state.mix;
    case 1:
      state.mix = (ReadTimeMix(state) + state.mix) << 8;
      return state.mix;
    case 2: {
      const std::int32_t w = WaitClock;
      return w != state.lastWaitClock ? DrawOnNewClock(state, w) : DrawOnSameClock(state);
    }
    default:
      return state.mix;
  }
}

void SeedCrtRandom(std::uint32_t seed) { crtRandomState = seed; }

std::int32_t CrtRandom() {
  crtRandomState = crtRandomState * 214013u + 2531011u;
  return static_cast<std::int32_t>((crtRandomState >> 16) & 0x7FFF);
}

std::int32_t EaseQuartic(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t d,
                         bool accelerate) {
  // A negative t also gives b, not a. The test on d keeps the divisions below from dividing by
  // zero.
  if (a == b || d <= 0 || t < 0 || t >= d) return b;
  const double dd = d;
  const double d4 = dd * dd * dd * dd;
  if (accelerate) {
    // x runs from d to 2d, so its fourth power grows from 1 to 16 times d4; the divisor 15 and the
    // offset map that onto a to b. From 0 to 100 with d = 10, t = 5 gives 27.
    const double x = t + dd;
    return RoundHalfAway(x * x * x * x * (static_cast<double>(b) - a) / (15.0 * d4) +
                         (16.0 * a - b) / 15.0);
  }
  // x runs from -d to 0, so the distance left to b shrinks with its fourth power: the same example
  // gives 94.
  const double x = t - dd;
  return RoundHalfAway(x * x * x * x * (static_cast<double>(a) - b) / d4 + b);
}

std::int32_t InterpolateByTime(std::int32_t from, std::int32_t to, std::int32_t now,
                               std::int32_t start, std::uint32_t duration) {
  // The unsigned difference survives a wrap of the clock. A now shortly before start becomes a
  // huge elapsed time and gives to at once; a duration of 0 also returns here, before the
  // division.
  const std::uint64_t t = static_cast<std::uint32_t>(WrapSub(now, start));
  if (t >= duration) return to;
  // 64-bit product: a long run over a wide range overflows 32 bits.
  if (from <= to) {
    const std::uint64_t span = static_cast<std::uint32_t>(WrapSub(to, from));
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(from + static_cast<std::int64_t>(span * t / duration), to));
  }
  // Falling runs subtract a truncated share, so rounding is toward from in both directions: a
  // third of the way, 0 to 10 gives 3 and 10 to 0 gives 7.
  const std::uint64_t span = static_cast<std::uint32_t>(WrapSub(from, to));
  return static_cast<std::int32_t>(
      std::max<std::int64_t>(from - static_cast<std::int64_t>(span * t / duration), to));
}

}  // namespace sf
