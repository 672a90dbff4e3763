// The tone-curve option of an image file name: "name?12", "name?m5", "name?R". The number picks
// one of the tone curves (0 to 999) and the letters add flags that the image code reads.
#pragma once

#include <cstdint>

namespace sf {

constexpr int32_t kToneCurveMFlag = 0x10000;
constexpr int32_t kToneCurveRFlag = 0x20000;
// The number a flag stands on when the option gives flags without one.
constexpr int32_t kToneCurveFlagsOnly = 1000;

// The kinds of image whose default curve the scenario assigns.
enum ToneCurveKind : int {
  kToneCurveBackground = 1,
  kToneCurveForeground = 2,
  kToneCurveExpand = 3,
  kToneCurveObject = 4,
  kToneCurveFace = 5,
};

// The first single-byte question mark of name (pairs are stepped over whole), which starts a
// tone-curve option; null when there is none.
char* FindToneCurveOption(char* name);

// Cuts the option off name at its first single-byte question mark (so that the loader sees the
// bare name) and gives its value; without an option the value is the scenario's default for the
// kind (an object's own before the one of all objects), -1 when none is set.
void SplitToneCurveSuffix(char* name, int32_t* value, int kind, int object);

// The option's text: -1 when empty; the last number (-1 outside -1..999), plus the M and R flags
// on it or on 1000 when there is no number.
void ParseToneCurveOption(const char* text, int32_t* value);

}  // namespace sf
