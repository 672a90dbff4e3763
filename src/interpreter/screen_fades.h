// The two whole-screen fades outside the layer composition, each an interpreter state: FADEOUT
// darkens the picture on the screen to black over 500 ms (before a load or the return to the
// menu), FADEIN brings the restored game back from black over 500 ms through bank 30 and then
// restarts what a load cannot keep running.
#pragma once

#include <cstdint>

namespace sf {

// A whole picture at (0, 0) of a destination, opaque, at a brightness (0 unchanged).
void BlitWhole(const std::uint32_t* source, int sourceWidth, int sourceHeight,
               std::uint32_t* destination, int width, int height, int brightness);

// The step of FADEOUT; pops in the frame after the one that drew black.
void StepFadeOutState();
// The step of FADEIN; fade is the state's word 0 (0 finishes at once).
void StepFadeInState(int fade);

}  // namespace sf
