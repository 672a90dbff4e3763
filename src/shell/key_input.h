// The shell's side of the input records: once per frame the keyboard and the counted mouse-button
// messages become the records' held state, edges, repeat and clicks; the system cursor is placed
// and shown from here.
#pragma once

#include "base/key_state.h"

namespace sf {

// Reads the keys and the counted mouse-button messages once per frame and derives every input
// record's state; xZKeyMod is the value of "#X_Z_KEY_MOD=".
void UpdateKeyInput(int xZKeyMod);

// Counts a key or button message (virtual key vk) on its records for the next update.
void OnKeyMessage(int vk, int xZKeyMod);

// Places the system cursor at a game position; 0 when it was placed, else 1.
int SetMousePos(int x, int y);
// Shows (1) or hides (0) the system cursor.
void ShowSystemCursor(int show);

}  // namespace sf
