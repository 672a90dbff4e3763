// The wave-out device of the sound output.
#pragma once

namespace sf {

// Not built yet: this keeps its callers correct until the wave-out back end lands.
// Per frame: closes the wave-out device when it has been idle.
void WatchWaveOut();
// One fader step of the wave-out fades; nothing of it is open yet, so nothing fades.
void StepWaveOutFades();

}  // namespace sf
