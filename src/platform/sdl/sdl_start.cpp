#include "platform/sdl/sdl_start.h"

#include <SDL.h>

#include <cstring>

namespace sf::platform {

bool StartSdlVideo() {
  [[maybe_unused]] SdlLeakCheckPause pause;
  // The program catches the end signals itself (process.h); SDL would turn them into a close
  // that asks the player first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void StopSdlVideo() {
  [[maybe_unused]] SdlLeakCheckPause pause;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL_Quit also ends the helpers that SDL started for video.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlVideoHasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0 && SDL_GetNumVideoDisplays() > 0;
}

}  // namespace sf::platform
