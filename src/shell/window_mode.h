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

// Requests a window mode for the next frame; allowDisplayChange lets full screen change the
// display mode.
void SetWindowMode(int mode, int allowDisplayChange);
// 1 when full screen uses a display resolution chosen by the player instead of the game's own.
int FullScreenUsesResolutionChoice();
// Attaches the menu of the main menu id, or removes the menu bar for id 0.
void ApplyMenuChoice();
// Sets the display to width x height unless it has that size already; 1 on success.
int ApplyDisplayMode(int width, int height);
// The 32-bit identifier that ties saved screen settings to this machine.
int ComputeMachineId();

}  // namespace sf
