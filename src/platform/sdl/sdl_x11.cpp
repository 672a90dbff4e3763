#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

namespace sf::platform {

std::optional<WindowSize> XServerWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  // SDL's X driver has loaded the X library already; the program is not linked to it.
  using GetGeometry = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*,
                              unsigned*, unsigned*);
  static void* const library = SDL_LoadObject("libX11.so.6");
  static const auto getGeometry = reinterpret_cast<GetGeometry>(
      library != nullptr ? SDL_LoadFunction(library, "XGetGeometry") : nullptr);
  if (getGeometry == nullptr) return std::nullopt;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height,
                  &border, &depth) == 0) {
    return std::nullopt;
  }
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace sf::platform
