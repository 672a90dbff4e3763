// The sound windows: what the music, the voice, the 24 PCM channels and the 16 system sound
// slots play now, played last and at which volume (slot 16), and the voice characters with their
// switches, on/off state and volume (slot 49). Each keeps a shown copy of the values behind its
// cells and rewrites a cell only when its value changed.
#pragma once

namespace sf {

void InitSoundInfo(int slot);
void InitCharVoiceInfo(int slot);
void RefreshSoundInfo(int full);
void RefreshCharVoiceInfo(int full);

}  // namespace sf
