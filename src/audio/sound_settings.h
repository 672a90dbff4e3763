// Carrying a changed player sound setting over to the sounds already playing. The caller stores
// the setting in the system save first; these apply it.
#pragma once

namespace sf {

// The player's volume (clamped to 0..255) of a group, 0 BGM, 1 voice, 2 automatic PCM, 3 system
// sound effects, set as the player's layer of the group's playing sounds (stream channels keep
// theirs until they start again); other groups nothing.
void SoundSetGroupVolume(int group, int volume);
// The same for the numbered PCM channels whose volume follows that group.
void PcmSetGroupVolume(int group, int volume);
// After the BGM switch changed: the BGM stops, or the looping one starts again.
void BgmApplySwitch();
// After the BGM, PCM or system sound switch or the voice mode changed: the PCM channels whose
// switch is now off stop (their requests kept) and the looping ones switched on start again.
void PcmApplySwitches();
// The level the BGM is lowered to while a voice plays, clamped to 0..255; the next voice uses it.
void SetBgmKoeFadeLevel(int level);
// Lowers the playing BGM (and CD audio) to the level at once: the preview of the lowering dialog.
void SetBgmLoweringLevel(int level);

}  // namespace sf
