/* Preloaded into a program under test: its first SDL_RenderPresent is passed on to SDL and then
   ends the process at once, so that the program's run time is its time to the first picture. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (present != NULL) present(renderer);
  _exit(0);
}
