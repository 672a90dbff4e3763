// The wave-out device of the sound output.
#pragma once

namespace sf {

// Per frame: closes the wave-out device when it has been idle.
void WatchWaveOut();

}  // namespace sf
