// The set-up information an installer leaves under the game's registry key, the optional
// "support.ini" beside the data, the folders they point the engine at, and the supported
// settings chosen among support.ini, the registry, the player and the configuration.
#pragma once

#include "base/folders.h"
#include "shell/system_save.h"

namespace sf {

// The set-up folders in the order of SetupInfo's folder tables.
enum SetupFolder : int { kSetupSav, kSetupDat, kSetupBgm, kSetupKoe, kSetupMov, kSetupFolderCount };

struct SetupInfoRecord {
  char keyPath[kPathSize] = {};  // "Software\<#REGNAME=>", or "" without a registry name
  int keyExists = 0;
  int useSetupFolders = 0;  // the set-up folders replace the program's own
  int datExist = 0, bgmExist = 0, koeExist = 0, movExist = 0;
  char savFolder[kPathSize] = {};  // the set-up folder
  char datFolder[kPathSize] = {};
  char bgmFolder[kPathSize] = {};
  char koeFolder[kPathSize] = {};
  char movFolder[kPathSize] = {};
  char cdDrive[kPathSize] = {};
  char savFolderName[kPathSize] = {};
  int savFolderMode = 0;
  // CDDAVolFade, CDDADeviceType, MoviePlayType, MmxUse, D3dUse; -1 when absent.
  int settings[kSupportSettingCount] = {-1, -1, -1, -1, -1};
  int fullScreenWidth = -1;
  int fullScreenHeight = -1;
  int setupFolderPresent[kSetupFolderCount] = {};  // SAV may become 2 when start-up makes it
  int folderOnCdDrive[kSetupFolderCount] = {};
  int moviePlayTypeChanged = 0;  // the player's method is not yet under the set-up key
};
extern SetupInfoRecord SetupInfo;

// The values of "support.ini", -1 where absent.
extern int SupportIniValues[kSupportSettingCount];

// Where a resolved setting came from.
enum SettingSource : int {
  kSettingDefault = -1,
  kSettingRegistry = 0,
  kSettingPlayer = 1,
  kSettingGameexe = 2,
  kSettingSupportIni = 3,
};

struct ResolvedSetting {
  int value;
  int source;  // SettingSource
};
extern ResolvedSetting ResolvedSettings[kSupportSettingCount];

// Clears SetupInfo and reads the set-up information under its key path; the folder texts
// come out upper-cased, without a trailing separator, and the BGM, KOE and MOV folders without
// their kind folder at the end.
void ReadSetupRegistry();

// Reads the "Support" section of "support.ini" in base folder 0 into SupportIniValues.
void ReadSupportIni();

// Each takes the first of support.ini, registry, player and configuration that is not -1, else
// keeps the default (0, 0, 0, 1, 1).
void ResolveCdAudioSettings();  // the volume fade and the device type
void ResolveMoviePlayType();
void ResolveMmxUse();  // also makes the system step apply the switch again
void ResolveD3dUse();

// The player's movie method: the setting and its system-save copy, marked changed; written as
// "MoviePlayType" when the set-up key exists and the value differs from the last one written,
// the mark then cleared. Without the key, or when the write fails, the mark stays.
void ChooseMoviePlayType(int method);

// Decides SetupInfo.useSetupFolders, warning the player when the set-up folder cannot be
// used.
void CheckSetupFolder();

// With useSetupFolders, points the base folders at the set-up folders, and the save folder at
// the documents folder when the set-up information asks for that.
void ApplySetupFolders();

// Names the kind folders from the configuration and notes which set-up folders are present.
void ApplyFoldNames();

}  // namespace sf
