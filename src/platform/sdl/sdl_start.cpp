#include "platform/sdl/sdl_start.h"

#include <SDL.h>

#include <cstring>

namespace sf::platform {

namespace {

// A video start of the display probe, waiting for the window to take it over.
bool probeStartKept = false;

}  // namespace

bool StartSdlVideo() {
  if (probeStartKept) {
    probeStartKept = false;
    return true;
  }
  // Set before the start, as video reads the screen-saver hint while it starts. A closed window
  // is a request to the engine, which may ask before it ends.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  [[maybe_unused]] SdlLeakCheckPause pause;
  // The program catches the end signals itself (process.h); SDL would turn them into a close
  // that asks the player first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void StopSdlVideo() {
  ReleaseIdleSdlAudio();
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

bool ProbeSdlDisplay() {
  if (!StartSdlVideo()) return false;
  probeStartKept = SdlVideoHasDisplay();
  if (!probeStartKept) StopSdlVideo();
  return probeStartKept;
}

}  // namespace sf::platform
