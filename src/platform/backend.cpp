/*
 * Keeps the process-wide choice of back end. The first SelectBackend settles it unless
 * ForceBackend already has; ForceBackend can replace it later too.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_start.h"

namespace sf::platform {
namespace {

Backend activeBackend = Backend::kHeadless;
bool selected = false;

}  // namespace

Backend SelectBackend() {
  if (selected) return activeBackend;
  selected = true;
  // An unset or unknown value, "SDL" in capitals for one, goes on to the display probe.
  const char* forced = std::getenv("SUNFABLE_BACKEND");
  if (forced && std::strcmp(forced, "headless") == 0) {
    activeBackend = Backend::kHeadless;
  } else if (forced && std::strcmp(forced, "sdl") == 0) {
    activeBackend = Backend::kSdl;
  } else if (ProbeSdlDisplay()) {
    activeBackend = Backend::kSdl;
  } else {
    std::fprintf(stderr, "sunfable: no display could be opened; running headless\n");
    activeBackend = Backend::kHeadless;
  }
  return activeBackend;
}

Backend ActiveBackend() { return activeBackend; }

void ForceBackend(Backend backend) {
  activeBackend = backend;
  selected = true;
}

}  // namespace sf::platform
