// The scenario's 16 PCM channels (output buffers 32-47) and the automatic channels (48-55).
#pragma once

namespace sf {

// Not built yet: no PCM channel plays until PCM playback lands. Channel 0..15 fades out over ms
// (0 at once) and its request is cleared; -1 the automatic channels, -2 the 16 numbered ones, -3
// both.
void StopPcm(int ms, int channel);

}  // namespace sf
