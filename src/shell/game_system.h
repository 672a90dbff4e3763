// Game system initialisation and release.
#pragma once

namespace sf {

// Releases the game's state; final 1 at the end of the process.
void ReleaseGameSystem(int final);

}  // namespace sf
