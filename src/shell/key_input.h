// The keyboard and mouse-button input records of the game.
#pragma once

namespace sf {

// Reads the keys and the counted mouse-button messages once per frame and derives every input
// record's state; xZKeyMod is the value of "#X_Z_KEY_MOD=".
void UpdateKeyInput(int xZKeyMod);

// Counts a key or button message (virtual key vk) on its records for the next update.
void OnKeyMessage(int vk, int xZKeyMod);
// Builds the map from the scenario's key numbers to the input records.
void BuildKeyIndexMap();

}  // namespace sf
