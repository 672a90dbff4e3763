// The screen zoom: the presented picture magnified about a centre point, its level and centre set
// at once or moved over time with easing. The render steps the moves once per frame; the
// presentation applies the zoom. Composition and the banks are never zoomed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/anim_value.h"

namespace sf {

// Saved with the game, so its layout is fixed.
struct ScreenZoomStateRecord {
  TimedLevelValue level;    // 0 to 255; 0 = no zoom
  TimedLevelValue centreX;  // 2 to screen width - 3
  TimedLevelValue centreY;  // 2 to screen height - 3
  TimedLevel levelTimer;
  TimedLevel centreTimer;  // moves both centre values together
};
static_assert(sizeof(ScreenZoomStateRecord) == 84);
static_assert(offsetof(ScreenZoomStateRecord, centreX) == 12 &&
              offsetof(ScreenZoomStateRecord, levelTimer) == 36 &&
              offsetof(ScreenZoomStateRecord, centreTimer) == 60);

// Lives in the save state block, which binds this reference to its field.
extern ScreenZoomStateRecord& ScreenZoomState;

// Level clamped to 0..255; time 0 sets it at once, otherwise it moves over time ms (easing 1
// decelerating, 2 accelerating, else linear).
void ScreenZoomSetLevel(int level, int time, int easing);
// Sets the level that shows the picture at percent % (below 100 counts as 100).
void ScreenZoomSetPercent(int easing, int percent, int time);
// Moves the centre, kept 2 pixels inside the screen; while there is no zoom it is set at once.
void ScreenZoomSetCentre(int x, int y, int time, int easing);
// No zoom, the centre in the middle of the screen, no move running.
void ScreenZoomReset();
// Advances the running moves by the AnimClock time since the last rendered frame.
void ScreenZoomStep();

// The shake and zoom that the presentation applies to the picture this frame. The full-screen
// quake step writes it once per frame from the zoom state and a running quake; the shell reads
// it to place the picture and clears it before a fade-out, so the faded picture stays still.
struct PresentedShakeZoomRecord {
  int shakeX = 0;  // screen pixels
  int shakeY = 0;
  int zoom = 0;  // -255 to 255; 0 off
  int zoomCentreX = 0;
  int zoomCentreY = 0;
};
extern PresentedShakeZoomRecord PresentedShakeZoom;

}  // namespace sf
