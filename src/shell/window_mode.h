// Window modes, the full-screen menu bar and display changes.
#pragma once

namespace sf {

// Shows or hides the menu bar by the cursor position in full-screen mode.
void UpdateMenuBarByCursor();
// Applies a pending window-mode change and checks the window size.
void ApplyWindowMode();
// Steps the timers that redraw the picture after a display change.
void StepDisplayChangeTimers();
// The end-of-frame confirmation of a display change, and the return to the old mode when it
// was not confirmed in time.
void ConfirmDisplayChange();

}  // namespace sf
