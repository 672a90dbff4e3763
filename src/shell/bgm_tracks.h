// BGM track registration and the choice between CD audio and sound files.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until BGM registration and CD audio land.
void CheckBgmTrackNames();
void DetectCdAudio();
void MarkFoldersOnCdDrive();
void ResolveDsTrackFiles();
void DecideBgmCdPlay();
// The start-up report's BGM lines: the registrations and what they allow; the source chosen
// (CD audio or files) with its lines; the CD-audio errors and the missing BGM files.
void ReportBgmRegistration();
void SettleBgmSource();
void ReportBgmErrors();

}  // namespace sf
