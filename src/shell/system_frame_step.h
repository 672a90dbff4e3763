// The per-frame system step: the game step and the frame render of one frame.
#pragma once

namespace sf {

// One frame of the game, in a fixed order: the presentation target, the game's start on the
// first frame, the GPU drawing and MMX switches, the movie and text input boxes following the
// picture, the volume after a voice, the Alt+Enter edge, the cursor clip; then (unless the source
// debugger holds the interpreter) the common work of the interpreter's states and the state step
// with its frame render; then the mouse cursor and the Alt+Enter switch.
void SystemFrameStep();

// 0 until the first frame has started the game in this process; restarts do not clear it.
extern int GameStarted;

// The MMX switch the system step applied last; a change of the resolved setting is applied on
// the next step.
extern int LastAppliedMmxUse;

// What the system step saw in earlier frames. Written only by the system step.
struct SystemStepState {
  // Alt+Enter: 0 idle, 1 both were just pressed together, 2 the press was acted on; back to 0
  // once either key is up.
  int altEnterEdge = 0;
  // The picture's width, height, left edge and bottom edge in the previous frame.
  int lastPicture[4] = {};
  // SkipFastText as the previous frame saw it.
  int lastFastText = 0;
};
extern SystemStepState SystemStep;

}  // namespace sf
