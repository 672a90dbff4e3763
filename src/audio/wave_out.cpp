#include "audio/wave_out.h"

namespace sf {

void WatchWaveOut() {}      // Stand-in: the wave-out back end
void StepWaveOutFades() {}  // Stand-in: the wave-out back end

}  // namespace sf
