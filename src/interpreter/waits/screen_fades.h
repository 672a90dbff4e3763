// The two whole-screen fades outside the layer composition, each an interpreter state: FADEOUT
// darkens the picture on the screen to black over 500 ms (before a load or the return to the
// menu), FADEIN brings the restored game back from black over 500 ms through bank 30 and then
// restarts what a load cannot keep running. Also the copy of an image bank over the screen that
// keeps the picture while a scene starts.
#pragma once

namespace sf {

// Copies an image bank (when it holds pixels) opaque over the frame buffer at (0, 0), so that the
// picture stays on the screen while a scene start resets the game system.
void DrawBankToScreen(int bank);

// The step of FADEOUT; pops in the frame after the one that drew black.
void StepFadeOutState();
// The step of FADEIN; fade is the state's word 0 (0 finishes at once).
void StepFadeInState(int fade);

}  // namespace sf
