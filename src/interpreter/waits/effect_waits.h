// The screen-effect, quake and movie waits: one step per state, each popping its state when the
// effect is over. The timed effects draw their current frame from their records
// (scene_effects/timed_effects.h) into the destination bank, the last one included, and end in
// the first frame whose time reached the duration; a skip of transitions takes them to their end.
#pragma once

#include <cstdint>

#include "scene_effects/grp/timed_effects.h"

namespace sf {

// The time of a timed effect: AnimClock - start (unsigned), the whole duration while transitions
// are skipped.
std::uint32_t EffectElapsed(std::int32_t start, std::int32_t duration);
// A value from a to b at time t of the duration: held at b from the end on, never past it.
std::int32_t EffectLerp(std::int32_t a, std::int32_t b, std::uint32_t t, std::int32_t duration);

// What a shift or slide shows at time t: how far the new picture has entered (the source's width
// and height at the end), and the part of it that lies in the destination rectangle with its
// place there.
struct ShiftFrame {
  int enteredX, enteredY;
  bool showsNew;
  EffectRect part;
  int partX, partY;
};
ShiftFrame ShiftFrameAt(const GrpShiftStateRecord& s, std::uint32_t t);

void StepGrpStretchMove();
void StepGrpFade();
void StepGrpFlushOld();
void StepGrpBlinkOld();
void StepGrpScroll();
void StepGrpShift();
void StepGrpSlide();
void StepGrpShake();
// Stays while the colour flash of module 1:41 runs.
void StepEffectFlush();
// Stays while background slot 0 scrolls.
void StepHikScroll();
// Word 0 the channel (-1 every channel), word 1 whether the decide key ends the wait (stopping
// the awaited timed quakes); otherwise it ends when no timed quake is left to wait for.
void StepQuakeWait(int channel, int keyEnds);
void StepFullQuakeWait(int keyEnds);
// Per frame: an open movie whose playback stopped by itself is closed and forgotten.
void CloseEndedMovie();

}  // namespace sf
