// Small numeric services: the integer sine table, the engine's random generator with the C
// runtime's generator under it, the local time split into fields, quartic easing and linear
// interpolation over time.
#pragma once

#include <cstdint>

namespace sf {

// 32-bit wrap-around arithmetic on clock values and mixing words, free of signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The magnitude of a duration a scene may give negative; the most negative int gives the largest.
constexpr std::int32_t SaturatingAbs(std::int32_t v) {
  return v >= 0 ? v : v == INT32_MIN ? INT32_MAX : -v;
}

// Sine of 0 to 90 degrees scaled to 255.
extern const std::uint8_t kSineTable[91];

// Sine and cosine of an angle in degrees, table value x 128 (-32640 to 32640).
std::int32_t SinDeg(std::int32_t angle);
std::int32_t CosDeg(std::int32_t angle);

// A value between from and to that approaches to along a sine curve as angle runs from 0 to 89.
std::int32_t StepTowardBySine(std::int32_t angle, std::int32_t from, std::int32_t to);

// The local time into whichever of the out-arguments are not null; weekday 0 is Sunday.
void GetLocalTimeFields(int* year, int* month, int* day, int* weekday, int* hour, int* minute,
                        int* second, int* milliseconds);

// State of the engine's random generator. Process start-up seeds it; the frame driver stirs the
// time of day into it every frame.
struct RandomState {
  std::uint32_t mix;  // the mixing word
  std::int32_t hour;
  std::int32_t minute;
  std::int32_t second;
  std::int32_t milliseconds;
  std::int32_t lastWaitClock;  // WaitClock at the last draw
  std::int32_t counters[5];    // running counters, stepping by 10000, 1000, 100, 1 and 1
};
extern RandomState EngineRandom;

// 0 seeds from the local time, 1 mixes the local time in, 2 draws a number; every type but 2
// returns the mixing word. Callers reduce the result with a modulo.
std::uint32_t GetRandom(int type);

// The C runtime's generator that the engine's random numbers build on; one state per thread,
// starting at seed 1.
void SeedCrtRandom(std::uint32_t seed);
std::int32_t CrtRandom();  // 0 to 32767

// The quartic curve from a at t = 0 to b at t = d, accelerating or decelerating; b outside
// 0 <= t < d, rounded half away from zero.
std::int32_t EaseQuartic(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t d,
                         bool accelerate);

// The linear value between from and to at now for a run that began at start and lasts duration
// ms; to once duration has passed.
std::int32_t InterpolateByTime(std::int32_t from, std::int32_t to, std::int32_t now,
                               std::int32_t start, std::uint32_t duration);

}  // namespace sf
