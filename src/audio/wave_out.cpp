#include "audio/wave_out.h"

namespace sf {

void WatchWaveOut() {}

}  // namespace sf
