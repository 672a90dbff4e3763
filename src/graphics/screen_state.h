// What the interpreter asks of the screen: whether a graphics operation changed it, and the
// whole-screen fade states. Not built yet: the fade steps are stand-ins.
#pragma once

namespace sf {

// A graphics operation changed bank 0; the bytecode loop then shows a frame before it goes on.
// Set by the graphics operations, cleared by the loop. (The whole-frame request is
// FullRedrawFlag of graphics/redraw_map.h.)
extern int Bank0ChangedFlag;

// The step of FADEIN (word 0 of the state); pops when the 500 ms fade is over.
void StepFadeInState(int mode);
// The step of FADEOUT; pops when done.
void StepFadeOutState();

}  // namespace sf
