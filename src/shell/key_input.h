// The keyboard and mouse-button input records of the game.
#pragma once

namespace sf {

// The pointer and key state of the frame: modifier keys, the cursor in client and game
// coordinates, wheel notches and the requests and latches the window hands to the input update.
// Written by the frame driver's input steps and the device set-up; read by the window procedure.
struct InputState {
  // Input requests and latches that the window writes and the input update reads.
  int keyFullResetRequest = 0;
  int wheelResetRequest = 0;
  int numLockOn = 0;
  int keyReleaseLatches[5] = {};  // Enter, first Z/X key, Escape, Backspace, second Z/X key
  int ctrlState = 0;              // 0 up, 1 pressed this frame, 2 held
  int shiftDown = 0;
  int cursorOutside = 0;      // 0 inside, 1 just left, 2 stays outside, 3 over another window
  int modalBoxFlags[2] = {};  // both 1 while the shell shows a modal box
  int systemCursorShown = 1;
  int clientX = 0;  // the cursor in client coordinates, this frame
  int clientY = 0;
  int gameMouseX = 0;  // the cursor in game-screen coordinates
  int gameMouseY = 0;
  int wheelUpCount = 0;  // notches the window procedure counted this frame
  int wheelDownCount = 0;
};
extern InputState Input;

// Not built yet: these keep their callers correct until the key input records land.
// Reads the keys and the counted mouse-button messages once per frame and derives every input
// record's state; xZKeyMod is the value of "#X_Z_KEY_MOD=".
void UpdateKeyInput(int xZKeyMod);

// Counts a key or button message (virtual key vk) on its records for the next update.
void OnKeyMessage(int vk, int xZKeyMod);
// Builds the map from the scenario's key numbers to the input records.
void BuildKeyIndexMap();

}  // namespace sf
