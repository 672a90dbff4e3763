// The per-frame system step: the game step and the frame render of one frame.
#pragma once

namespace sf {

// Starts the game on the first frame, runs the common per-frame work of the interpreter's states
// (timers and counters), then steps the current state with its frame render unless a special
// call is pending.
void SystemFrameStep();

// 0 until the first frame has started the game in this process; restarts do not clear it.
extern int GameStarted;

// The MMX switch the system step applied last; a change of the resolved setting is applied on
// the next step.
extern int LastAppliedMmxUse;

}  // namespace sf
