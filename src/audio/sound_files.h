// Where a sound file of the WAV kind lies: loose in the WAV folder or in the WAV pack.
#pragma once

namespace sf {

// Looks for name with the extensions nwa, ogg and wav, first in the WAV folder of the data folder
// (1, 2, 0), then in the WAV pack (11, 12, 10); -1 when none exists, -2 for an empty name. The
// extension found (else the last one tried) stays set on name, which holds kPathSize bytes.
int FindSoundFile(char* name);

}  // namespace sf
