// Internal to src/platform: what SDL does not tell of a window shown by an X server.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input.h"
#include "platform/window.h"

namespace sf::platform {

// The size the X server has given the window. SDL reports a full-screen window at the display's
// size at once, whether or not a window manager then resizes it. Nothing when SDL does not show
// the window through X.
std::optional<WindowSize> XServerWindowSize(SDL_Window* window);

// Where the window's client area stands on the screen. SDL's own position can be off by the
// frame's place under a window manager that frames its windows, so the X server's is taken
// where there is one.
Point WindowOrigin(SDL_Window* window);

}  // namespace sf::platform
