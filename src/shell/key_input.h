// The keyboard and mouse-button input records of the game.
#pragma once

namespace sf {

// Reads the keys and the counted mouse-button messages once per frame and derives every input
// record's state; xZKeyMod is the value of "#X_Z_KEY_MOD=".
void UpdateKeyInput(int xZKeyMod);

}  // namespace sf
