// BGM track registration and the choice between CD audio and sound files, at start-up.
#pragma once

#include <cstdint>

namespace sf {

// What start-up found (all 0 before its steps run).
struct BgmStartUpRecord {
  int32_t trackNameShared = 0;  // a CD registered name is also a file registered name
  int32_t cdOnlyExists = 0;
  int32_t dsOnlyExists = 0;
  int32_t cdAudioFound = 0;  // a CD drive with audio tracks
  int32_t cdAudioTrackCount = 0;
  int32_t cdDataFree = 0;  // no data that needs set-up for CD audio lies on the CD drive
  int32_t fileMissing = 0;
  int32_t dsOnlyMissing = 0;
  int32_t cdChoice = 0;  // 0 impossible, 1 needed, 2 possible with every file, 3 player's choice
  int32_t cdAsked = 0;
  int32_t cdAnswer = 0;
};
extern BgmStartUpRecord BgmStartUp;

// In this order at start-up: the two tables compared, the CD drive looked for, the data folders
// on it marked, every music file found and its positions turned from sample frames into bytes,
// then whether the player may choose the source (asked once when both are complete).
void CheckBgmTrackNames();
void DetectCdAudio();
void MarkFoldersOnCdDrive();
void ResolveDsTrackFiles();
void DecideBgmCdPlay();
// On the first frame, after the system save was read: the player's source settled, with its
// report lines.
void SettleBgmSource();
// The start-up report's lines on the registrations (written before the source is settled) and,
// after the scene-pack notes, the CD-audio errors.
void ReportBgmRegistration();
void ReportBgmErrors();

}  // namespace sf
