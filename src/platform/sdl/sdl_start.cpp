#include "platform/sdl/sdl_start.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace sf::platform {

namespace {

// A video start of the display probe, waiting for the window to take it over.
bool probeStartKept = false;

// Whether the renderer draws through a GL that rasterises on the processor (Mesa's llvmpipe and
// softpipe, as on a virtual display): it wakes a thread per core at every present, where SDL's
// own software renderer draws the same picture in the presenting thread alone.
bool RastersOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0 ||
      SDL_GL_GetCurrentContext() == nullptr) {
    return false;
  }
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") != nullptr || std::strstr(text, "softpipe") != nullptr ||
         std::strstr(text, "Software Rasterizer") != nullptr;
}

// Whether the machine has a device that a GL could draw with: a DRM node, or the device of a
// driver without one. Without any, every GL rasterises on the processor, and starting one only to
// learn that costs more than all the rest of a start.
bool HasGraphicsDevice() {
  std::error_code error;
  if (!std::filesystem::is_empty("/dev/dri", error) && !error) return true;
  for (const char* device : {"/dev/nvidiactl", "/dev/mali0", "/dev/galcore"}) {
    if (access(device, F_OK) == 0) return true;
  }
  return false;
}

}  // namespace

SDL_Renderer* CreateSdlRenderer(SDL_Window* window, std::uint32_t flags) {
  SDL_Renderer* renderer = nullptr;
  bool glOnProcessor = !HasGraphicsDevice();
  if (!glOnProcessor) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    glOnProcessor = renderer != nullptr && RastersOnTheProcessor(renderer);
  }
  if (glOnProcessor) {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // The software renderer's window surface is then a plain X image, not a texture of that
    // same GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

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
