// The screen colour filter: a flash over a rectangle of the screen, a colour laid over the picture
// or its colours reversed, held, then faded or blinked, a given number of times. The scenario
// starts it; the render steps it each frame and the compositor draws it below the message
// windows. It is not saved with the game.
#pragma once

#include <cstdint>

#include "graphics/display_params.h"

namespace sf {

struct ScreenFilterStateRecord {
  std::int32_t on;              // 1 while a flash runs
  std::int32_t x1, y1, x2, y2;  // screen pixels, inclusive
  std::int32_t red;             // -1 = reverse the picture's colours instead of a colour
  std::int32_t green;
  std::int32_t blue;
  std::int32_t count;      // flashes still to come
  std::int32_t holdTime;   // ms at full strength
  std::int32_t fadeTime;   // ms of the fade after the hold; 0 = blink instead
  std::int32_t startTime;  // AnimClock at the start of the current phase
  std::int32_t offPhase;   // 1 while a blinking filter is hidden
  DisplayParams current;   // show, the strength in alpha, the rectangle as drawn rectangle
  DisplayParams previous;
};
extern ScreenFilterStateRecord ScreenFilterState;

// Off, with both records reset to hidden.
void ScreenFilterInit();
// Starts a flash; a rectangle of four -1 values is the whole screen.
void ScreenFilterSet(int x1, int y1, int x2, int y2, int red, int green, int blue, int count,
                     int holdTime, int fadeTime);
// The per-frame step: hold, fade or blink, count the flashes, end when done or when a backlog
// opens or a special call runs.
void ScreenFilterRestore();
// Draws the filter into the DrawSurface inside the DrawClip.
void ScreenFilterDraw();

}  // namespace sf
