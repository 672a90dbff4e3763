// The per-frame steps of the sound and movie wait states; each pops the state when its wait has
// ended. While the interpreter skips, every wait stops its sound first.
#pragma once

namespace sf {

void StepMPlayWaitState();
void StepMFadeWaitState();
void StepPcmPlayWaitState(int channel, int keyFlag);
void StepPcmFadeWaitState(int channel);
void StepKoePlayWaitState(int keyFlag);
void StepPcmEventWaitState(int ev);
// MOVPLAYWAIT: a looping movie plays once more to its end; with keyFlag a key stops it.
void StepMovPlayWaitState(int keyFlag);
// MOVPLAYREADY, after the frame's state step: starts the movie the command stored and waits for
// it when the command asked to.
void StepMovPlayReadyState();

}  // namespace sf
