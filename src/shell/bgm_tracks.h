// BGM track registration and the choice between CD audio and sound files.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until BGM registration and CD audio land.
void CheckBgmTrackNames();
void DetectCdAudio();
void MarkFoldersOnCdDrive();
void ResolveDsTrackFiles();
void DecideBgmCdPlay();

}  // namespace sf
