// The modal dialog host of the SDL back end: Dear ImGui drawn through the window's renderer.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/ui.h"

namespace sf::platform {

// Runs the dialog until it ends, drawing drawBackground (the last picture) under it every frame.
std::optional<DialogEnd> RunSdlDialog(SDL_Window* window, SDL_Renderer* renderer,
                                      const std::function<void()>& drawBackground,
                                      DialogSpec* dialog, const DialogChange& onChange,
                                      std::string* error);

}  // namespace sf::platform
