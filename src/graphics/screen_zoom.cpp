/*
 * Setters clamp their input and start timed moves in ScreenZoomState, one timer for the level and
 * one shared by both centre coordinates; ScreenZoomStep advances them. Call order matters: a
 * centre set while the current level is still 0 jumps, even if a zoom-in has just been started.
 */
#include "graphics/screen_zoom.h"

#include <algorithm>

#include "config/gameexe_config.h"

namespace sf {

PresentedShakeZoomRecord PresentedShakeZoom;

namespace {

int ScreenWidth() { return Gameexe.early.screenWidth; }
int ScreenHeight() { return Gameexe.early.screenHeight; }

// Keeps a centre coordinate 2 pixels inside a screen side of this size.
int ClampCentre(int value, int side) {
  if (value < 2) return 2;
  // With a side of 640, 638 and above become 637.
  if (value >= side - 2) return side - 3;
  return value;
}

void SetAtOnce(TimedLevelValue& value, int to) { value.current = value.target = value.start = to; }

}  // namespace

void ScreenZoomSetLevel(int level, int time, int easing) {
  TimedLevelStart(ScreenZoomState.levelTimer, time, easing, &ScreenZoomState.level,
                  std::clamp(level, 0, 255), nullptr, 0);
}

void ScreenZoomSetPercent(int easing, int percent, int time) {
  // 100 percent gives level 0 and 200 gives 256 - 128 = 128. Above 25600 percent the integer
  // quotient is 0, and ScreenZoomSetLevel cuts the resulting 256 to 255.
  ScreenZoomSetLevel(256 - 25600 / std::max(percent, 100), time, easing);
}

void ScreenZoomSetCentre(int x, int y, int time, int easing) {
  x = ClampCentre(x, ScreenWidth());
  y = ClampCentre(y, ScreenHeight());
  // Without zoom a move of the centre would show nothing, so it lands at once.
  if (ScreenZoomState.level.current == 0) time = 0;
  TimedLevelStart(ScreenZoomState.centreTimer, time, easing, &ScreenZoomState.centreX, x,
                  &ScreenZoomState.centreY, y);
}

void ScreenZoomReset() {
  SetAtOnce(ScreenZoomState.level, 0);
  SetAtOnce(ScreenZoomState.centreX, ScreenWidth() / 2);
  SetAtOnce(ScreenZoomState.centreY, ScreenHeight() / 2);
  ScreenZoomState.levelTimer = {};
  ScreenZoomState.centreTimer = {};
}

void ScreenZoomStep() {
  TimedLevelStep(ScreenZoomState.levelTimer, ScreenZoomState.level);
  TimedLevelStepPair(ScreenZoomState.centreTimer, ScreenZoomState.centreX, ScreenZoomState.centreY);
}

}  // namespace sf
