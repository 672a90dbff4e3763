#include "shell/bgm_tracks.h"

namespace sf {

void CheckBgmTrackNames() {}
void DetectCdAudio() {}
void MarkFoldersOnCdDrive() {}
void ResolveDsTrackFiles() {}
void DecideBgmCdPlay() {}

}  // namespace sf
