// The voice player's state.
#pragma once

#include "audio/pcm_stream.h"

namespace sf {

// The two voices in memory, played on output buffers 2 and 3 in turn.
extern PcmStream KoeStreams[2];

}  // namespace sf
