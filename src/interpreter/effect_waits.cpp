#include "interpreter/effect_waits.h"

namespace sf {

void StepGrpStretchMove() {}     // Stand-in: GRP_STRETCHMOVE
void StepGrpFade() {}            // Stand-in: GRP_FADE
void StepGrpFlushOld() {}        // Stand-in: GRP_FLUSH_OLD
void StepGrpBlinkOld() {}        // Stand-in: GRP_BLINK_OLD
void StepGrpScroll() {}          // Stand-in: GRP_SCROLL
void StepGrpShift() {}           // Stand-in: GRP_SHIFT
void StepGrpSlide() {}           // Stand-in: GRP_SLIDE
void StepGrpShake() {}           // Stand-in: GRP_SHAKE
void StepEffectFlush() {}        // Stand-in: EFFECT_FLUSH
void StepHikScroll() {}          // Stand-in: HIK_SCROLL
void StepQuakeWait(int, int) {}  // Stand-in: QUAKEWAIT
void StepFullQuakeWait(int) {}   // Stand-in: FULLQUAKEWAIT
void StepMoviePlayWait(int) {}   // Stand-in: MOVPLAYWAIT
void CloseEndedMovie() {}        // Stand-in: movie playback

}  // namespace sf
