// Internal to src/platform: what SDL does not tell of a window shown by an X server.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/window.h"

namespace sf::platform {

// The size the X server has given the window. SDL reports a full-screen window at the display's
// size at once, whether or not a window manager then resizes it. Nothing when SDL does not show
// the window through X.
std::optional<WindowSize> XServerWindowSize(SDL_Window* window);

}  // namespace sf::platform
