#include "shell/bgm_tracks.h"

namespace sf {

void CheckBgmTrackNames() {}     // Stand-in: BGM track registration
void DetectCdAudio() {}          // Stand-in: CD audio
void MarkFoldersOnCdDrive() {}   // Stand-in: CD audio
void ResolveDsTrackFiles() {}    // Stand-in: BGM track registration
void DecideBgmCdPlay() {}        // Stand-in: BGM track registration
void ReportBgmRegistration() {}  // Stand-in: BGM track registration
void SettleBgmSource() {}        // Stand-in: BGM track registration
void ReportBgmErrors() {}        // Stand-in: BGM track registration

}  // namespace sf
