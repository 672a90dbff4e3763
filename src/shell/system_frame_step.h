// The per-frame system step: the game step and the frame render of one frame.
#pragma once

namespace sf {

// Runs the first-frame start, the sound step, the skip keys, the interpreter's state step with
// the frame render, the special-call triggers, the cursor steps, the hot keys and the title.
void SystemFrameStep();

// The MMX switch the system step applied last; a change of the resolved setting is applied on
// the next step.
extern int LastAppliedMmxUse;

}  // namespace sf
