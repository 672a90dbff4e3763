// Timed, key and mouse waits, the skip flags derived every frame, and the triggers that start a
// cancel or system call at a moment the current state allows. Not built yet: the wait steps and
// the skip-flag update are stand-ins.
#pragma once

namespace sf {

// A cancel or system call requested during a wait that defers it: it starts when the wait ends.
extern int SpecialCallDeferred;
// 1: start the requested special call in the next frame; 2: start it now.
extern int SpecialCallPending;
// The right-click popup was put off during the bytecode run of this frame.
extern int PopupDeferred;
// A popup put off in the last frame: the trigger opens it in this one.
extern int PopupFromLastFrame;
// Sound waits end at once and voices are not started (skipping).
extern int SkipSoundWaits;
// TIMEWAIT and TIMEWAITKEY end at once, and the time-wait commands do not wait (skipping).
extern int SkipTimeWaits;

// The common end of a wait; with pop the state returns to the top of the PROC stack.
void EndWait(int pop, int noteCursor);
// Rebuilds the skip flags; called every frame and after every bytecode step.
void UpdateSkipFlags();

// The per-frame steps of the wait states.
void StepTimeWait(int jumpable);
void StepCountWait();
void StepExCountWait();
void StepTimeKeyWait(int jumpable);
void StepCountKeyWait();
void StepExCountKeyWait();
void StepMouseWait();
void StepMouseTimeWait();
void StepCursorAreaWait();
void StepMsgDispWait();

}  // namespace sf
