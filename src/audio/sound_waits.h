// The sound waits of the interpreter and the stops that skipping applies. Not built yet: every
// function here is a stand-in.
#pragma once

#include "audio/koe_player.h"

namespace sf {

void StepKoePlayWait(int keyEnds);

}  // namespace sf
