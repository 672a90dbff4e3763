#include "audio/pcm_events.h"

namespace sf {

void StopAllPcmEvents(int) {}  // Stand-in: PCM events

}  // namespace sf
