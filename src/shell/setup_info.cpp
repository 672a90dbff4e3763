/*
 * Carries an installed game's set-up choices from the registry into the folder tables that paths
 * are built from, and settles one value for each supported setting. Registry values land in
 * SetupInfo and support.ini values in SupportIniValues, with -1 meaning that nothing was chosen;
 * Resolve weighs them against the player's and the configuration's values and stores the winner
 * with its source. The folder half hangs on one flag: CheckSetupFolder decides useSetupFolders and
 * ApplySetupFolders acts on it. ReadSetupRegistry clears the whole record, so it has to run before
 * anything that reads or sets a field of SetupInfo.
 */
#include "shell/setup_info.h"

#include <cstring>
#include <vector>

#include "base/file_access.h"
#include "base/format.h"
#include "base/ini_reader.h"
#include "base/registry_values.h"
#include "base/sjis_string.h"
#include "base/value_parse.h"
#include "config/gameexe_config.h"
#include "graphics/rotate_blit.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/user_folders.h"
#include "shell/startup_init.h"
#include "shell/system_frame_step.h"

namespace sf {

SetupInfoRecord SetupInfo;
// -1 is the mark for "not chosen", so 0 remains a real choice that can win in Resolve.
int SupportIniValues[kSupportSettingCount] = {-1, -1, -1, -1, -1};
// Starts with the same numbers as kDefaultSettings, so a reader that comes before the first
// Resolve sees the defaults; change both tables together.
ResolvedSetting ResolvedSettings[kSupportSettingCount] = {{0, kSettingDefault},
                                                          {0, kSettingDefault},
                                                          {0, kSettingDefault},
                                                          {1, kSettingDefault},
                                                          {1, kSettingDefault}};

namespace {

// Used by Resolve when no source chose a value: the first three settings fall back to 0, the last
// two to 1.
constexpr int kDefaultSettings[kSupportSettingCount] = {0, 0, 0, 1, 1};

// Value names of the supported settings, in SupportSetting order.
constexpr const char* kRegistrySettingNames[kSupportSettingCount] = {
    "CDDAVolFade", "CDDADeviceType", "MoviePlayType", "MmxUse", "D3dUse"};
// Indexed by the same setting number as the registry names above, the defaults and the array in
// ConfiguredSupportSetting; a new setting needs an entry at the same place in each.
constexpr const char* kSupportIniKeys[kSupportSettingCount] = {
    "SUPPORT_CDDA_VOL_FADE", "SUPPORT_CDDA_DEVICE_TYPE", "SUPPORT_MOVIE_PLAY_TYPE",
    "SUPPORT_MMX_USE", "SUPPORT_D3D_USE"};

// The configuration values read here.
const char* ConfiguredRegName() { return Gameexe.program.regName; }
// The kind is used as an index without a range check, so callers pass kFoldName values or count
// below kFoldNameKinds.
const char* ConfiguredFoldName(int kind) { return Gameexe.program.foldNameTable[kind].folder; }
// The array is rebuilt on every call, so the answer follows the configuration as it stands at that
// moment.
int ConfiguredSupportSetting(int setting) {
  const GameexeProgramConfig& program = Gameexe.program;
  const int values[kSupportSettingCount] = {
      program.supportCddaVolFade, program.supportCddaDeviceType, program.supportMoviePlayType,
      program.supportMmxUse, program.supportD3dUse};
  return values[setting];
}

// "警告"
constexpr char kWarningCaption[] = "\x8C\x78\x8D\x90";

// "セットアップ先とＥＸＥの起動場所が異なります。" ...
constexpr char kSetupFolderDiffers[] =
    "\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6\x82\xC6\x82\x64\x82\x77\x82\x64"
    "\x82\xCC\x8B\x4E\x93\xAE\x8F\xEA\x8F\x8A\x82\xAA\x88\xD9\x82\xC8\x82\xE8\x82\xDC\x82\xB7"
    "\x81\x42\n\n\x81\x40\x81\x40\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6\x81"
    "\x46[ %s ]\n\x81\x40\x81\x40\x82\x64\x82\x77\x82\x64\x82\xCC\x8B\x4E\x93\xAE\x8F\xEA\x8F"
    "\x8A\x81\x46[ %s ]\n\n\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6\x82\xCC\x83"
    "\x66\x81\x5B\x83\x5E\x82\xF0\x8E\x67\x97\x70\x82\xB7\x82\xE9\x8F\xEA\x8D\x87\x82\xCD\x81"
    "\x75\x82\xCD\x82\xA2\x81\x76\x82\xF0\x91\x49\x91\xF0\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82"
    "\xA2\x81\x42\n\x81\x69\x81\xA6Gameexe.ini \x82\xCD\x8B\x4E\x93\xAE\x8F\xEA\x8F\x8A\x82\xCC"
    "\x82\xE0\x82\xCC\x82\xAA\x8E\x67\x97\x70\x82\xB3\x82\xEA\x82\xDC\x82\xB7\x81\x42\x81\x6A\n"
    "\n\x82\xB1\x82\xCC\x8C\x78\x8D\x90\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xC8\x82\xAD\x82\xB7"
    "\x82\xE9\x82\xBD\x82\xDF\x82\xC9\x82\xCD\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76"
    "\x90\xE6\x82\xCC\x8F\xEE\x95\xF1\x82\xF0\x8D\xED\x8F\x9C\x82\xB7\x82\xE9\x95\x4B\x97\x76"
    "\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\n\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58"
    "\x83\x67\x81\x5B\x83\x8B\x82\xB7\x82\xE9\x82\xA9\x81\x41Windows\x83\x63\x81\x5B\x83\x8B"
    "\x82\xCC Regedit.exe \x82\xC5\x92\xBC\x90\xDA\x8F\xEE\x95\xF1\x82\xF0\x8D\xED\x8F\x9C\x82"
    "\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42\n\x81\x69\x81\xA6Regedit.exe \x82\xF0\x8E\x67"
    "\x97\x70\x82\xB5\x82\xBD\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A\x82\xCC\x8D\xED\x8F\x9C"
    "\x82\xCD\x81\x41\x8E\xA9\x8C\xC8\x90\xD3\x94\x43\x82\xC5\x82\xA8\x8A\xE8\x82\xA2\x82\xB5"
    "\x82\xDC\x82\xB7\x81\x42\x81\x6A\n\n\x81\x40\x81\x40\x83\x8C\x83\x57\x83\x58\x83\x67\x83"
    "\x8A\x83\x4C\x81\x5B\x81\x46[ HKEY_CURRENT_USER\\%s ]";

// "ゲームの起動に必要なファイルがセットアップ先に見つかりませんでした。" ...
constexpr char kSetupGameexeMissing[] =
    "\x83\x51\x81\x5B\x83\x80\x82\xCC\x8B\x4E\x93\xAE\x82\xC9\x95\x4B\x97\x76\x82\xC8\x83\x74"
    "\x83\x40\x83\x43\x83\x8B\x82\xAA\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6"
    "\x82\xC9\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD"
    "\x81\x42\n\x81\x40\x81\x40[ %s ]\n\x88\xEA\x93\x78\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58"
    "\x83\x67\x81\x5B\x83\x8B\x82\xB5\x82\xC4\x82\xA9\x82\xE7\x8D\xC4\x93\x78\x83\x5A\x83\x62"
    "\x83\x67\x83\x41\x83\x62\x83\x76\x82\xB5\x92\xBC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2"
    "\x81\x42";

// "セットアップ先が見つかりませんでした。" ...
constexpr char kSetupFolderMissingDebug[] =
    "\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6\x82\xAA\x8C\xA9\x82\xC2\x82\xA9"
    "\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\n\x81\x40\x81\x40[ %s ]\n"
    "\x88\xEA\x93\x78\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xB5"
    "\x82\xC4\x82\xA9\x82\xE7\x8D\xC4\x93\x78\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76"
    "\x82\xB5\x92\xBC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42\n\n\x81\xA6\x82\xC8\x82"
    "\xA8\x8D\xA1\x89\xF1\x82\xCD\x8B\xAD\x90\xA7\x93\x49\x82\xC9\x82\x64\x82\x77\x82\x64\x82"
    "\xCC\x8B\x4E\x93\xAE\x8F\xEA\x8F\x8A\x82\xC5\x8E\xC0\x8D\x73\x82\xB5\x82\xDC\x82\xB7\x81"
    "\x42\n\n\x82\xB1\x82\xCC\x8C\x78\x8D\x90\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xC8\x82\xAD"
    "\x82\xB7\x82\xE9\x82\xBD\x82\xDF\x82\xC9\x82\xCD\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62"
    "\x83\x76\x90\xE6\x82\xCC\x8F\xEE\x95\xF1\x82\xF0\x8D\xED\x8F\x9C\x82\xB7\x82\xE9\x95\x4B"
    "\x97\x76\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\n\x83\x41\x83\x93\x83\x43\x83\x93"
    "\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xB7\x82\xE9\x82\xA9\x81\x41Windows\x83\x63\x81\x5B"
    "\x83\x8B\x82\xCC Regedit.exe \x82\xC5\x92\xBC\x90\xDA\x8F\xEE\x95\xF1\x82\xF0\x8D\xED\x8F"
    "\x9C\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42\n\x81\x69\x81\xA6Regedit.exe \x82\xF0"
    "\x8E\x67\x97\x70\x82\xB5\x82\xBD\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A\x82\xCC\x8D\xED"
    "\x8F\x9C\x82\xCD\x81\x41\x8E\xA9\x8C\xC8\x90\xD3\x94\x43\x82\xC5\x82\xA8\x8A\xE8\x82\xA2"
    "\x82\xB5\x82\xDC\x82\xB7\x81\x42\x81\x6A\n\n\x81\x40\x81\x40\x83\x8C\x83\x57\x83\x58\x83"
    "\x67\x83\x8A\x83\x4C\x81\x5B\x81\x46[ HKEY_CURRENT_USER\\%s ]";

// "セットアップ先が見つかりませんでした。" ...
constexpr char kSetupFolderMissing[] =
    "\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6\x82\xAA\x8C\xA9\x82\xC2\x82\xA9"
    "\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\n\x81\x40\x81\x40[ %s ]\n"
    "\x88\xEA\x93\x78\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xB5"
    "\x82\xC4\x82\xA9\x82\xE7\x8D\xC4\x93\x78\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76"
    "\x82\xB5\x92\xBC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42";

// A registry text value parsed as an integer; a missing or unparsable value leaves *field.
void ReadRegistryInt(const char* name, int* field) {
  // The numbers are stored under the key as text, so each is read as a string and parsed
  // afterwards.
  char text[256];
  int value = 0;
  // Both calls report success with 0. The field is written only after both succeed, which is how a
  // missing setting keeps its -1 and a missing flag its 0.
  if (RegReadString(SetupInfo.keyPath, name, text, sizeof text) == 0 &&
      ParseIntToken(text, &value) == 0) {
    *field = value;
  }
}

// Offset of the last character of text when it is a single-byte separator, else -1.
int TrailingSeparator(const char* text) {
  // In Shift-JIS the second byte of a two-byte character can be 0x5C, the code of "\". Looking
  // only at the last byte would take such a character for a separator and cut it in half, so the
  // last separator is searched for and its offset compared with the end.
  const int length = static_cast<int>(std::strlen(text));
  if (length == 0) return -1;
  const int backslash = StrFindLastChar('\\', text);
  const int slash = StrFindLastChar('/', text);
  return backslash == length - 1 || slash == length - 1 ? length - 1 : -1;
}

// Removes one separator at most: "C:\GAME\" becomes "C:\GAME", while text without a separator at
// its end, or empty text, stays as it is.
void RemoveTrailingSeparator(char* text) {
  const int at = TrailingSeparator(text);
  if (at >= 0) text[at] = '\0';
}

// Cuts ending off the end of text when text ends with it on a character boundary.
void CutEnding(char* text, const char* ending) {
  const int length = static_cast<int>(std::strlen(text));
  const int endingLength = static_cast<int>(std::strlen(ending));
  // An empty ending would match everywhere, and a longer one would make the offsets below
  // negative.
  if (endingLength == 0 || endingLength > length) return;
  // Walks whole characters up to where the ending would begin. For "C:\GAME\BGM" and "BGM" the
  // lengths are 11 and 3, so the walk stops at 8 and the text becomes "C:\GAME\". If a two-byte
  // character straddles that offset, the walk steps past it and nothing is cut.
  int at = 0;
  while (at < length - endingLength) at += StrCharBytes(text + at);
  if (at == length - endingLength && StrCompare(text + at, ending) == 0) text[at] = '\0';
}

// Shown without an owner window. A caller that only informs the player passes null for answer.
void ShowWarning(const char* text, platform::MessageBoxKind kind,
                 platform::MessageBoxAnswer* answer) {
  const platform::MessageBoxAnswer given =
      platform::ShowMessageBox(platform::MessageBoxOwner::kNone, text, kWarningCaption, kind);
  if (answer != nullptr) *answer = given;
}

// The first of support.ini, registry, player and configuration that chose a value.
void Resolve(int setting) {
  // Candidates and kSources run in parallel, highest priority first. The source numbers in the
  // header do not express this priority: support.ini has the largest number, 3, yet comes first.
  const int candidates[] = {SupportIniValues[setting], SetupInfo.settings[setting],
                            PlayerSupportSettings[setting], ConfiguredSupportSetting(setting)};
  constexpr int kSources[] = {kSettingSupportIni, kSettingRegistry, kSettingPlayer,
                              kSettingGameexe};
  // The default is stored first and stays when all four candidates are -1.
  ResolvedSettings[setting] = {kDefaultSettings[setting], kSettingDefault};
  for (int i = 0; i < 4; ++i) {
    // With support.ini at -1, the registry at 0 and the player at 1, the registry wins and the
    // result is {0, kSettingRegistry}.
    if (candidates[i] != -1) {
      ResolvedSettings[setting] = {candidates[i], kSources[i]};
      return;
    }
  }
}

}  // namespace

void ReadSetupRegistry() {
  // Also resets useSetupFolders, the presence flags and moviePlayTypeChanged, so what
  // CheckSetupFolder, ApplyFoldNames or ChooseMoviePlayType stored before is lost on a second
  // read.
  SetupInfo = {};
  const char* regName = ConfiguredRegName();
  // The key path has to be in place before the first value is read, because ReadRegistryInt takes
  // it from SetupInfo.
  if (regName[0] != '\0') JoinPath(SetupInfo.keyPath, "Software", regName);
  for (int& setting : SetupInfo.settings) setting = -1;
  SetupInfo.fullScreenWidth = -1;
  SetupInfo.fullScreenHeight = -1;
  SetupInfo.keyExists = platform::RegistryKeyExists(SetupInfo.keyPath) ? 1 : 0;
  // Without the key the record keeps empty folders and settings of -1. CheckSetupFolder then
  // returns at once and Resolve passes over the registry.
  if (!SetupInfo.keyExists) return;

  ReadRegistryInt("DAT_EXIST", &SetupInfo.datExist);
  ReadRegistryInt("BGM_EXIST", &SetupInfo.bgmExist);
  ReadRegistryInt("KOE_EXIST", &SetupInfo.koeExist);
  ReadRegistryInt("MOV_EXIST", &SetupInfo.movExist);
  struct NamedText {
    const char* name;
    char* field;
  };
  // Each field is an array of kPathSize characters, which is the limit given to the reads below; a
  // field of another size cannot join this table.
  const NamedText texts[] = {
      {"SAV_FOLDER", SetupInfo.savFolder},         {"DAT_FOLDER", SetupInfo.datFolder},
      {"BGM_FOLDER", SetupInfo.bgmFolder},         {"KOE_FOLDER", SetupInfo.koeFolder},
      {"MOV_FOLDER", SetupInfo.movFolder},         {"CD_DRIVE", SetupInfo.cdDrive},
      {"SAV_FOLDER_NAME", SetupInfo.savFolderName}};
  for (const NamedText& text : texts)
    RegReadString(SetupInfo.keyPath, text.name, text.field, kPathSize);
  ReadRegistryInt("SAV_FOLDER_MODE", &SetupInfo.savFolderMode);
  for (int i = 0; i < kSupportSettingCount; ++i) {
    ReadRegistryInt(kRegistrySettingNames[i], &SetupInfo.settings[i]);
  }
  ReadRegistryInt("FullScreenWidth", &SetupInfo.fullScreenWidth);
  ReadRegistryInt("FullScreenHeight", &SetupInfo.fullScreenHeight);

  // The CD drive text is left out, so it keeps the case and any trailing separator it has in the
  // registry.
  char* const folders[] = {SetupInfo.savFolderName, SetupInfo.savFolder, SetupInfo.datFolder,
                           SetupInfo.bgmFolder,     SetupInfo.koeFolder, SetupInfo.movFolder};
  for (char* folder : folders) StrChangeCase(folder, true);
  const struct {
    char* folder;
    int kind;
  } kindFolders[] = {{SetupInfo.bgmFolder, kFoldNameBgm},
                     {SetupInfo.koeFolder, kFoldNameKoe},
                     {SetupInfo.movFolder, kFoldNameMov}};
  // The kind folder's own name is added again from KindFolderTable when paths are built, so it is
  // taken off here; otherwise it would appear twice. The separator goes first, since
  // "C:\GAME\BGM\" does not end with "BGM".
  for (const auto& entry : kindFolders) {
    RemoveTrailingSeparator(entry.folder);
    CutEnding(entry.folder, ConfiguredFoldName(entry.kind));
  }
  // Cutting an ending leaves the separator before it, as in "C:\GAME\", and this second pass
  // removes that one too. The length test keeps a save or data folder that is only "\" from
  // becoming empty, which later code would read as not given.
  for (char* folder : folders) {
    if (std::strlen(folder) >= 2) RemoveTrailingSeparator(folder);
  }
}

void ReadSupportIni() {
  // Reset before the file is looked for, so the early returns leave no values from an earlier
  // read.
  for (int& value : SupportIniValues) value = -1;
  char path[kPathSize];
  if (BuildPath(path, 0, -1, "support.ini") == 0) return;
  std::vector<uint8_t> file;
  if (platform::GetPathKind(path) != platform::PathKind::kFile ||
      !platform::ReadWholeFile(path, &file)) {
    return;
  }
  // The view points into the bytes of file and copies nothing, so file has to live until the last
  // key is read.
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  // A key absent from the section gives -1, and Resolve then moves on to the registry for that
  // setting alone.
  for (int i = 0; i < kSupportSettingCount; ++i) {
    SupportIniValues[i] = ReadIniInt(text, "Support", kSupportIniKeys[i], -1);
  }
}

// Works on SetupInfo and SupportIniValues as they are now, so both reads belong before it; the
// same holds for the other Resolve functions.
void ResolveCdAudioSettings() {
  Resolve(kSupportCdAudioVolumeFade);
  Resolve(kSupportCdAudioDeviceType);
}

void ResolveMoviePlayType() { Resolve(kSupportMoviePlayType); }

// The result is also copied to MmxUseSetting. A later change to ResolvedSettings alone does not
// reach that copy.
void ResolveMmxUse() {
  Resolve(kSupportMmxUse);
  MmxUseSetting = ResolvedSettings[kSupportMmxUse].value;
  LastAppliedMmxUse = 1;
}

void ResolveD3dUse() { Resolve(kSupportD3dUse); }

void ChooseMoviePlayType(int method) {
  PlayerSupportSettings[kSupportMoviePlayType] = method;
  // Stored directly because the player ranks below support.ini and the registry in Resolve. With 0
  // in the registry and 1 chosen here, Resolve would give 0 back.
  ResolvedSettings[kSupportMoviePlayType] = {method, kSettingPlayer};
  // Set before the key is tested and written, so both early returns leave the mark standing.
  SetupInfo.moviePlayTypeChanged = 1;
  if (!platform::RegistryKeyExists(SetupInfo.keyPath)) return;
  // A reference into SetupInfo, so the assignment after a successful write updates the registry
  // candidate that Resolve uses. A later Resolve then finds the new method there, unless
  // support.ini names another.
  int& written = SetupInfo.settings[kSupportMoviePlayType];
  if (method != written) {
    if (RegWriteInt(SetupInfo.keyPath, kRegistrySettingNames[kSupportMoviePlayType], method) != 0) {
      return;
    }
    // Reached only after the write succeeded; on failure the old value stays, so choosing the same
    // method again retries the write.
    written = method;
  }
  SetupInfo.moviePlayTypeChanged = 0;
}

void CheckSetupFolder() {
  // No set-up folder was recorded, so the program's own folders stay in use and no box is shown.
  if (SetupInfo.savFolder[0] == '\0') return;
  char text[4096];
  // FileExists answers 2 for a folder and 1 for a file; a file of that name counts as a missing
  // set-up folder here.
  if (FileExists(SetupInfo.savFolder, -1, -1) == 2) {
    if (DebugModeFlag != 0) {
      // The set-up folder was upper-cased when read and the base folder may not be, so letter case
      // must not count. Equal folders leave nothing to ask.
      if (StrCompareNoCase(SetupInfo.savFolder, BaseFolderTable[0]) == 0) {
        SetupInfo.useSetupFolders = 1;
        return;
      }
      FormatString(text, kSetupFolderDiffers, SetupInfo.savFolder, BaseFolderTable[0],
                   SetupInfo.keyPath);
      platform::MessageBoxAnswer answer;
      ShowWarning(text, platform::MessageBoxKind::kYesNo, &answer);
      // Any other answer leaves the flag as it was, 0 after a fresh ReadSetupRegistry, and the
      // program goes on with its own folders.
      if (answer == platform::MessageBoxAnswer::kYes) SetupInfo.useSetupFolders = 1;
      return;
    }
    char gameexe[kPathSize];
    // Outside debug mode the folder is accepted only when it holds gameexe.ini. In debug mode
    // above, the user's answer decides and this file is not looked for.
    if (JoinPath(gameexe, SetupInfo.savFolder, "gameexe.ini") && FileExists(gameexe, -1, -1) == 1) {
      SetupInfo.useSetupFolders = 1;
      return;
    }
    FormatString(text, kSetupGameexeMissing, gameexe);
    ShowWarning(text, platform::MessageBoxKind::kOk, nullptr);
    return;
  }
  // The debug text has two %s places and the plain one has one, so the arguments have to follow
  // the text chosen.
  if (DebugModeFlag != 0) {
    FormatString(text, kSetupFolderMissingDebug, SetupInfo.savFolder, SetupInfo.keyPath);
  } else {
    FormatString(text, kSetupFolderMissing, SetupInfo.savFolder);
  }
  ShowWarning(text, platform::MessageBoxKind::kOk, nullptr);
}

void ApplySetupFolders() {
  if (!SetupInfo.useSetupFolders) return;
  // The slot numbers are indexes into BaseFolderTable. The save folder fills two of them, 4 and 9;
  // slots 0 to 3 are not touched by this table.
  const struct {
    const char* folder;
    int slot;
  } moves[] = {{SetupInfo.savFolder, 4}, {SetupInfo.datFolder, 5}, {SetupInfo.bgmFolder, 6},
               {SetupInfo.koeFolder, 7}, {SetupInfo.movFolder, 8}, {SetupInfo.savFolder, 9}};
  for (const auto& move : moves) {
    // A folder the installer did not record leaves its slot with the value start-up gave it.
    if (move.folder[0] != '\0') StrCopy(BaseFolderTable[move.slot], move.folder, kPathSize);
  }
  // The documents folder is used only when the mode is not 0 and a name was recorded; otherwise
  // saves stay where the table above put them.
  if (SetupInfo.savFolderMode == 0 || SetupInfo.savFolderName[0] == '\0') return;
  const std::string documents = platform::DocumentsFolder();
  // A path of kPathSize bytes or more would leave no room for the ending zero, so it is refused
  // rather than cut.
  if (documents.empty() || documents.size() >= kPathSize ||
      platform::GetPathKind(documents) != platform::PathKind::kFolder) {
    return;
  }
  char saveFolder[kPathSize];
  // Joined into a local buffer before either table changes. The base folder and the kind folder
  // together form the save path, so a failed join must leave both as they were.
  if (!JoinPath(saveFolder, "Sunfable SAVEDATA", SetupInfo.savFolderName)) return;
  StrCopy(BaseFolderTable[kBaseSlotSave], documents.c_str(), kPathSize);
  StrCopy(KindFolderTable[kKindSlotSaveData], saveFolder, kPathSize);
}

void ApplyFoldNames() {
  // Done before the presence checks, because those build their paths from the names stored here.
  for (int kind = 0; kind < kFoldNameKinds; ++kind) {
    StrCopy(KindFolderTable[FoldNameKindSlot[kind]], ConfiguredFoldName(kind), kPathSize);
  }
  char path[kPathSize];
  // A path that cannot be built counts as absent. The buffer is shared by all the calls and
  // overwritten each time.
  auto isFolder = [&path](int baseSlot, int kindSlot) {
    return BuildPath(path, baseSlot, kindSlot, nullptr) != 0 && FileExists(path, -1, -1) == 2;
  };
  SetupInfo.setupFolderPresent[kSetupSav] = isFolder(kBaseSlotSave, kKindSlotSaveData) ? 1 : 0;
  // The data folder is judged by its gameexe.ini, not by the folder itself as the other four are.
  SetupInfo.setupFolderPresent[kSetupDat] =
      FileExists("gameexe.ini", kBaseSlotData, -1) == 1 ? 1 : 0;
  // Slots 6, 7 and 8 are those ApplySetupFolders fills from the BGM, KOE and MOV folders, so the
  // flags describe the set-up folders only if it ran earlier.
  SetupInfo.setupFolderPresent[kSetupBgm] = isFolder(6, FoldNameKindSlot[kFoldNameBgm]) ? 1 : 0;
  SetupInfo.setupFolderPresent[kSetupKoe] = isFolder(7, FoldNameKindSlot[kFoldNameKoe]) ? 1 : 0;
  SetupInfo.setupFolderPresent[kSetupMov] = isFolder(8, FoldNameKindSlot[kFoldNameMov]) ? 1 : 0;
}

}  // namespace sf
