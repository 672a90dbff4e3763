#include "audio/pcm_channels.h"

namespace sf {

void StopPcm(int, int) {}  // Stand-in: PCM playback

}  // namespace sf
