// Internal to the SDL back end: SDL keys as virtual-key codes.
#pragma once

#include <SDL.h>

namespace sf::platform {

// The virtual-key code of a key, 0 for keys without one. Letters follow the keyboard layout;
// the other keys go by their position. Keypad keys give digits only while NumLock is on, as
// they do elsewhere; with it off they are the cursor keys. Modifiers give their sided codes.
int VirtualKeyFromSdl(const SDL_Keysym& keysym, bool numLock);

}  // namespace sf::platform
