// The screen-effect, quake and movie waits: one step per state, each popping its state when the
// effect is over. Not built yet: every step here is a stand-in.
#pragma once

namespace sf {

void StepGrpStretchMove();
void StepGrpFade();
void StepGrpFlushOld();
void StepGrpBlinkOld();
void StepGrpScroll();
void StepGrpShift();
void StepGrpSlide();
void StepGrpShake();
void StepEffectFlush();
void StepHikScroll();
void StepQuakeWait(int quake, int keyEnds);
void StepFullQuakeWait(int keyEnds);
void StepMoviePlayWait(int keyEnds);
// Per frame: a movie that has ended by itself is closed.
void CloseEndedMovie();

}  // namespace sf
