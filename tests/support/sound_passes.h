// Plays the sound back end on the virtual clock as its threads would: the headless device mixes
// in pieces of 100 ms, each followed by a stream pass, a media monitor pass and a fader step.
#pragma once

#include <cstdint>
#include <vector>

#include "support/virtual_clock.h"

namespace sf::test {

// The headless device opened at 44.1 kHz 16-bit stereo and the media channels cleared, with the
// sound threads' work left to RunSoundPasses and the fader step started; the stop releases them.
void StartHeadlessSound();
void StopHeadlessSound();

// Mixes frames frames of a device at rate and returns what was mixed as 16-bit samples.
std::vector<int16_t> RunSoundPasses(VirtualClock& clock, int frames, int rate);

}  // namespace sf::test
