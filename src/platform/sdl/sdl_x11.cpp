/*
 * Asks the X server itself for a window's size and position, through X functions looked up at run
 * time. Without X or the function needed, the size query returns nothing, while the position query
 * falls back to SDL.
 */
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

namespace sf::platform {
namespace {

struct XWindow {
  Display* display = nullptr;
  ::Window window = 0;
};

std::optional<XWindow> XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  // The x11 member of the info union is valid only under the X11 subsystem.
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return XWindow{info.info.x11.display, info.info.x11.window};
}

// SDL's X driver has loaded the X library already; the program is not linked to it.
void* XFunction(const char* name) {
  // Never unloaded, so pointers taken from it stay valid; a failed load is not retried.
  static void* const library = SDL_LoadObject("libX11.so.6");
  return library != nullptr ? SDL_LoadFunction(library, name) : nullptr;
}

}  // namespace

std::optional<WindowSize> XServerWindowSize(SDL_Window* window) {
  using GetGeometry = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*,
                              unsigned*, unsigned*);
  static const auto getGeometry = reinterpret_cast<GetGeometry>(XFunction("XGetGeometry"));
  const std::optional<XWindow> x = XWindowOf(window);
  if (!x || getGeometry == nullptr) return std::nullopt;
  ::Window root = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (getGeometry(x->display, x->window, &root, &left, &top, &width, &height, &border, &depth) ==
      0) {
    return std::nullopt;
  }
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

Point WindowOrigin(SDL_Window* window) {
  using TranslateCoordinates =
      int (*)(Display*, ::Window, ::Window, int, int, int*, int*, ::Window*);
  static const auto translate =
      reinterpret_cast<TranslateCoordinates>(XFunction("XTranslateCoordinates"));
  Point point;
  if (window == nullptr) return point;
  const std::optional<XWindow> x = XWindowOf(window);
  ::Window child = 0;
  // Translates the window's corner (0, 0) to root coordinates; on a zero result, as for a window
  // on another screen, SDL fills the point below.
  if (x && translate != nullptr &&
      translate(x->display, x->window, DefaultRootWindow(x->display), 0, 0, &point.x, &point.y,
                &child) != 0) {
    return point;
  }
  SDL_GetWindowPosition(window, &point.x, &point.y);
  return point;
}

}  // namespace sf::platform
