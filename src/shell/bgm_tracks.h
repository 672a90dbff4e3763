// BGM track registration and the choice between CD audio and sound files.
#pragma once

namespace sf {

void CheckBgmTrackNames();
void DetectCdAudio();
void MarkFoldersOnCdDrive();
void ResolveDsTrackFiles();
void DecideBgmCdPlay();

}  // namespace sf
