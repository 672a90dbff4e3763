/* The least an SDL program does before its first picture: start video, open a window with a
   renderer, clear it and present once. tools/first-present.sh times it beside the engine.
   With the argument "picture" it shows a picture instead of the clear: a streaming texture of
   the window's size, filled, uploaded and drawn, as a program that shows an image must.
   With the argument "loop" it shows the picture again and again at 60 Hz until it is closed or
   killed, handling its events between frames: the least a program that keeps presenting does
   (tools/keywait-wakeups.sh measures it beside a waiting engine). */
#include <SDL.h>
#include <string.h>

enum { kWidth = 640, kHeight = 480 };

static Uint32 pixels[kWidth * kHeight];

int main(int argc, char** argv) {
  const int loop = argc > 1 && strcmp(argv[1], "loop") == 0;
  const int picture = loop || (argc > 1 && strcmp(argv[1], "picture") == 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  if (window == NULL) return 1;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == NULL) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == NULL) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Texture* texture = NULL;
  if (picture) {
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0xFF000000u | (Uint32)i;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kWidth, kHeight);
    if (texture == NULL) return 1;
    SDL_UpdateTexture(texture, NULL, pixels, kWidth * 4);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
  }
  SDL_RenderPresent(renderer);
  if (!loop) return 0;
  /* Frames on a 60 Hz grid; a frame late by more than one starts the grid again. */
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / 60;
  Uint64 next = SDL_GetPerformanceCounter() + period;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
    }
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) {
      SDL_Delay((Uint32)((next - now) * 1000 / frequency));
      next += period;
    } else {
      next = now + period;
    }
  }
}
