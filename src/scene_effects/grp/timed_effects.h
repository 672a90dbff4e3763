// The records of the timed screen effects of module 1:33 (stretch-move, fade, flash, repeated
// flash, scroll, shift, slide) and of the screen shake: each command fills its record with the
// start time and enters its wait state, whose per-frame step (interpreter/waits/effect_waits.h)
// draws from it. Banks are image banks 0 to 32; a negative bank is none. Written by the graphics
// commands (timed_effects.cpp and grp_bank_cmds.cpp), read by the steps.
#pragma once

#include <cstdint>

namespace sf {

// A rectangle by its corners, inclusive, in any order.
struct EffectRect {
  std::int32_t x1, y1, x2, y2;
};

// GRP_STRETCHMOVE: the source and the destination rectangles move from their start to their end
// (a command with one destination writes it as both).
struct GrpStretchMoveStateRecord {
  std::int32_t startTime;  // AnimClock
  std::int32_t duration;   // ms
  EffectRect srcStart, srcEnd;
  std::int32_t srcBank;
  EffectRect dstStart, dstEnd;
  std::int32_t dstBank;
};
extern GrpStretchMoveStateRecord GrpStretchMoveState;

// GRP_FADE and GRP_FLUSH_OLD: the rectangle's saved picture in the source bank (from its origin)
// drawn back into the destination bank, moved toward the colour (the fade) or at the end (the
// flash).
struct GrpFadeStateRecord {
  std::int32_t startTime;
  std::int32_t duration;
  EffectRect rect;
  std::int32_t dstBank;
  std::int32_t srcBank;
  std::int32_t red, green, blue;
};
extern GrpFadeStateRecord GrpFadeState;
extern GrpFadeStateRecord GrpFlashState;

// GRP_PIKACHU_OLD: the rectangle shows the colour and its saved picture in turn.
enum GrpBlinkPhase : std::int32_t { kGrpBlinkRestore = 0, kGrpBlinkFill = 1 };
struct GrpFlashRepeatStateRecord {
  std::int32_t phaseStart;
  std::int32_t phaseDuration;
  EffectRect rect;
  std::int32_t dstBank;    // 0
  std::int32_t savedBank;  // 16
  std::int32_t red, green, blue;
  std::int32_t count;      // colours still to restore from
  std::int32_t nextPhase;  // GrpBlinkPhase
};
extern GrpFlashRepeatStateRecord GrpFlashRepeatState;

// GRP_SCROLL: a window of the source bank and the point it lands on move from start to end.
struct GrpScrollStateRecord {
  std::int32_t startTime;
  std::int32_t duration;
  EffectRect srcStart, srcEnd;
  std::int32_t srcBank;
  std::int32_t dstStartX, dstStartY, dstEndX, dstEndY;
  std::int32_t dstBank;
};
extern GrpScrollStateRecord GrpScrollState;

// GRP_SHIFT and GRP_SLIDE: the new picture enters the destination rectangle from one side
// (0 top, 1 bottom, 2 left, 3 or any other right); the shift pushes the old picture, kept at the
// origin of the old-image bank, out of the other side.
struct GrpShiftStateRecord {
  std::int32_t startTime;
  std::int32_t duration;
  EffectRect src;
  std::int32_t newBank;
  EffectRect dst;
  std::int32_t dstBank;
  std::int32_t direction;
  std::int32_t oldBank;  // the shift only
};
extern GrpShiftStateRecord GrpShiftState;
extern GrpShiftStateRecord GrpSlideState;

// GRP_SHAKE: a pattern of the ShakePattern (offsets) or ShakeZoomPattern (zoom) table, one step
// after another.
enum GrpShakeKind : std::int32_t { kGrpShakeOffset = 0, kGrpShakeZoom = 1 };
struct GrpShakeStateRecord {
  std::int32_t kind;  // GrpShakeKind
  std::int32_t pattern;
  std::int32_t step;
  std::int32_t stepStart;  // AnimClock
};
extern GrpShakeStateRecord GrpShakeState;

}  // namespace sf
