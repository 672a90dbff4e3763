// Chooses between the real (SDL2) back end and the headless one used by tests and CI.
#pragma once

namespace sf::platform {

enum class Backend { kSdl, kHeadless };

// Settles the back end once: SUNFABLE_BACKEND=sdl|headless forces one; otherwise SDL2 when a
// display can be opened, else headless with a note on stderr.
Backend SelectBackend();

// The back end chosen by SelectBackend (headless until it has run).
Backend ActiveBackend();

// Tests force a back end without touching the environment.
void ForceBackend(Backend backend);

}  // namespace sf::platform
