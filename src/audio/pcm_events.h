// The 16 PCM-event players.
#pragma once

namespace sf {

// Not built yet: no event plays until PCM events land. Every slot reset; stopAuto != 0 also stops
// the automatic PCM channels at once.
void StopAllPcmEvents(int stopAuto);

}  // namespace sf
