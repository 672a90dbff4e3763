// Carrying a changed player sound setting over to the sounds already playing. The caller stores
// the setting in the system save first; these apply it.
#pragma once

namespace sf {

// The player's volume (clamped to 0..255) of a group, 0 BGM, 1 voice, 2 automatic PCM, 3 system
// sound effects, applied to its playing sounds. Not built yet: nothing is applied.
void SoundSetGroupVolume(int group, int volume);
// After the BGM switch changed: the BGM stops, or the looping one starts again. Not built yet.
void BgmApplySwitch();
// After the BGM, PCM or system sound switch or the voice mode changed: the PCM channels whose
// switch is now off stop and the looping ones switched on start again. Not built yet.
void PcmApplySwitches();
// The level the BGM is lowered to while a voice plays, clamped to 0..255; the next voice uses it.
void SetBgmKoeFadeLevel(int level);

}  // namespace sf
