// Internal to src/platform: starting and stopping SDL's video.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

namespace sf::platform {

// SDL's video loads the session-bus library, which keeps blocks until the process ends (it is
// never shut down). In the sanitizer build the leak check leaves out what SDL allocates while
// one of these is alive: around starting, stopping and pumping events, where that library works.
struct SdlLeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler disabler;
#endif
};

// Starts the video subsystem with the engine's hints; false (SDL_GetError tells why) when it
// cannot. A start that ProbeSdlDisplay kept is taken over instead of starting video again.
bool StartSdlVideo();

// A renderer for the window: an accelerated one (with the flags) where the machine has a graphics
// device whose GL does not rasterise on the processor, else SDL's software renderer; null
// (SDL_GetError tells why) when neither can be had.
SDL_Renderer* CreateSdlRenderer(SDL_Window* window, std::uint32_t flags);

// Stops it (and SDL's audio when a failed sound open left it started without a device), and SDL
// itself when nothing else of it runs.
void StopSdlVideo();

// Stops SDL's audio when it was left started without a device (sdl_audio.cpp).
void ReleaseIdleSdlAudio();

// True when the started video reaches a real display: SDL's off-screen and dummy drivers and a
// driver without displays do not count.
bool SdlVideoHasDisplay();

// Starts video to ask for a real display. When there is one the video stays started for the
// next StartSdlVideo (the window's), so start-up initialises SDL video only once; otherwise it
// is stopped again.
bool ProbeSdlDisplay();

}  // namespace sf::platform
