// The sound waits of the interpreter and the stops that skipping applies. Not built yet: every
// function here is a stand-in.
#pragma once

#include "audio/koe_player.h"

namespace sf {

void StepBgmPlayWait();
void StepBgmFadeWait();
void StopBgmFade(int mode);
void StepPcmPlayWait(int channel);
void StepPcmFadeWait(int channel);
void StopPcmChannel(int channel, int fadeMs);
void StepKoePlayWait(int keyEnds);
void StepPcmEventWait(int slot);
void StopPcmEvent(int slot);

}  // namespace sf
