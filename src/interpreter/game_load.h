// Loading a game and starting a scene afresh. Not built yet: StartSeenState is a stand-in.
#pragma once

namespace sf {

// The SEENSTART state: the game system released and initialised, then the scene started.
void StartSeenState(int scene, int restart);

}  // namespace sf
