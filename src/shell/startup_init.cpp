/*
 * Brings the engine from a bare window to a ready state through a fixed table of named steps, and
 * takes that state down again when the process ends. InitSystemAtStartUp walks the table in order
 * and stops at the first step after which AppStart.startFailed is set. Steps exchange results
 * through globals: the command line and configuration come first, then folders and archive slots,
 * then the scene and save checks, and last the runtime tables and data files. ShutdownSystem saves
 * the confirmed full-screen size, releases what was loaded and restores the buffer pointer that
 * the first step kept.
 */
#include "shell/startup_init.h"

#include <cstdint>
#include <string>

#include "audio/ds_channels.h"
#include "audio/movie.h"
#include "audio/sound_system.h"
#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/file_access.h"
#include "base/format.h"
#include "base/pack_archive.h"
#include "base/registry_values.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/host/debug_window.h"
#include "graphics/file_set.h"
#include "graphics/redraw_map.h"
#include "graphics/tone_curve.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/plugins.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/databases.h"
#include "interpreter/waits/waits.h"
#include "objects/bust_shots.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "shell/bgm_tracks.h"
#include "shell/devices.h"
#include "shell/game_system.h"
#include "shell/key_input.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/setup_info.h"
#include "shell/startup.h"
#include "shell/system_save.h"
#include "shell/window_mode.h"
#include "sysmenu/resolution_dialog.h"
#include "text/koe_sync.h"
#include "text/pictographs.h"
#include "text/text_resources.h"

namespace sf {

CommandLineSwitches StartUpSwitches{};
int SaveFolderCdDrive = -1;
int ShuttingDownFlag = 0;

namespace {

// The presented pixels when start-up began; the shutdown puts them back.
const std::uint8_t* keptPresentedPixels = nullptr;
// Where the saves went instead of an unusable save folder, for the debug log once it exists.
std::string saveFolderRedirect;

// The two %s take the data folder and the scene pack's name, in that order, as
// WarnMissingScenePack passes them.
constexpr char kSeenPackWarning[] =
    "\x90i\x93W\x83\x65\x83L\x83X\x83g\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1\x81\x42\n\n   %s\\%s\n\n\x81\xA6Sunfable.exe \x82\xC6\x93\xAF\x82\xB6\x8F\xEA"
    "\x8F\x8A\x82\xC9\x8Ai\x94[\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42";
constexpr char kWarningCaption[] = "\x8Cx\x8D\x90";
constexpr int kFontSettingsCommand = 9;

// The scene pack's file name (the TXT kind of the FOLDNAME table).
const char* ScenePackName() { return Gameexe.program.foldNameTable[0].pack; }

// Keeps the pointer, not a copy of the pixels. It has to run before the first frame, because
// SystemFrameStep points PresentedBuffer at the frame buffer. The size comes from the early
// settings, since GameexeLoad has not run yet.
void KeepFrameBufferAndScreen() {
  keptPresentedPixels = PresentedBuffer;
  TakeScreenSize(Gameexe.early.screenWidth, Gameexe.early.screenHeight);
  ShuttingDownFlag = 0;
}

void ReadCommandLine() {
  ParseCommandLine(AppStart.commandLine, &StartUpSwitches, &CommandLineWindowStart);
  CommandLineDebugOff = StartUpSwitches.debugOff;
  CommandLineDebugOn = StartUpSwitches.debugOn;
}

// A /WORKPATH naming an existing folder becomes the save base and the debug-log base.
void ApplyWorkPath() {
  const char* workPath = StartUpSwitches.workPath;
  // FileExists answers 2 for a folder and 1 for a file, so a path to a plain file is ignored just
  // like an empty one, and both bases keep their values.
  if (workPath[0] == '\0' || FileExists(workPath, -1, -1) != 2) return;
  StrCopy(BaseFolderTable[kBaseSlotSave], workPath, kPathSize);
  StrCopy(BaseFolderTable[kBaseSlotDebugLog], workPath, kPathSize);
}

// A file that cannot be read leaves the defaults with their fix-ups; the reader has told why.
// A folder without the file holds no game: after the reader's box the run ends.
void LoadConfiguration() {
  GameexeLoad();
  if (FileExists("gameexe.ini", 0, -1) != 1) EndRunAtStart("the folder holds no Gameexe.ini");
}

// The resets run in either mode; the names are read only in debug mode. This comes before both
// debug locks, so names may be loaded even when a lock then turns debug mode off; FreeFlagIni
// releases them at shutdown.
void LoadDebugFlagNames() {
  ResetFlagIni();
  if (DebugModeFlag != 0) LoadFlagIni();
  ResetAllocFlagBanks();
}

void ApplyFirstDebugLock() {
  if (DebugModeFlag != 0 && DebugLock != 0) DebugModeFlag = 0;
}

void SetMemoryTracking() {
  // The setting counts mebibytes: 64 becomes 67,108,864 bytes. Widening before the shift matters
  // from 2048 up, where the result no longer fits a 32-bit int.
  MemSetWarningSize(static_cast<std::int64_t>(Gameexe.debug.memoryWarningSize) << 20);
  MemTracking = DebugModeFlag != 0 ? 1 : 0;
}

void ReadSetupInformation() {
  ReadSetupRegistry();
  ReadSupportIni();
  ResolveCdAudioSettings();
  CheckSetupFolder();
}

void ApplySetupAndFoldNames() {
  ApplySetupFolders();
  ApplyFoldNames();
}

void HandOverCdAudioSettings() {
  CdAudioDeviceType = ResolvedSettings[kSupportCdAudioDeviceType].value;
  // The switch is the inverse of the setting: a value of 0 gives 1, and anything else gives 0.
  CdAudioFadeSwitch = ResolvedSettings[kSupportCdAudioVolumeFade].value == 0 ? 1 : 0;
}

void RunCdAudioRoutines() {
  CheckBgmTrackNames();
  DetectCdAudio();
  MarkFoldersOnCdDrive();
  ResolveDsTrackFiles();
}

// Later steps that test DebugModeFlag, such as the scene pack warning, the log file name and the
// save history, see the flag as this leaves it. MemTracking was set earlier and is not revisited
// here.
void ApplySecondDebugLock() {
  if (DebugModeFlag != 0 && ProcessModDebugLock != 0) DebugModeFlag = 0;
}

void RewriteMovieCrashMarker() {
  // An existing marker is rewritten with 1, but a missing one is not created. This must follow
  // PrepareSaveFolder, which may move the save base that the lookup uses.
  if (FileExists(kMoviePlayCheckName, kBaseSlotSave, kKindSlotSaveData) != 0) {
    WriteMoviePlayCheck(1);
  }
}

// The scene pack as a file of the data folder, or as an entry of its archive slot.
bool ScenePackIsFile() { return FileExists(ScenePackName(), 0, -1) == 1; }
// Depends on OpenKindArchives having filled KindPackSlot. A slot of -1 means no archive for the
// kind, and the test keeps that value from reaching PackEntryExists.
bool ScenePackIsEntry() {
  const int slot = KindPackSlot[kScenePackKind];
  return slot != -1 && PackEntryExists(ScenePackName(), slot) != 0;
}

// Reached twice: from RequireScenes just before the run ends, and as a step of its own for a game
// that goes on with loose scene files. The text is built in SharedTextBuffer, overwriting what was
// there.
void WarnMissingScenePack() {
  if (DebugModeFlag == 0 || Gameexe.program.seenTextCurent == 0) return;
  if (ScenePackIsFile() || ScenePackIsEntry()) return;
  FormatString(SharedTextBuffer, kSeenPackWarning, BaseFolderTable[0], ScenePackName());
  platform::ShowMessageBox(platform::MessageBoxOwner::kNone, SharedTextBuffer, kWarningCaption,
                           platform::MessageBoxKind::kOk);
}

void EnableSaving() { SaveEnabledFlag = 1; }

// A game without any scene (no scene pack, as a file or archive entry, and no loose scene file)
// has nothing to run; found before the save folder is made, so that nothing is written.
void RequireScenes() {
  // Both calls are repeated later as steps of their own. They are needed here already because the
  // loop below reads SeenLocationTable, where a nonzero entry counts as a loose scene.
  CheckSeenPack();
  BuildSeenLocationTable();
  // ScenePackIsFile looks without a kind slot, so a pack inside the folder of kind 0 needs this
  // separate lookup.
  const bool packInTxtFolder = FileExists(ScenePackName(), kBaseSlotData, FoldNameKindSlot[0]) == 1;
  bool looseScene = false;
  for (const std::uint8_t location : SeenLocationTable) looseScene = looseScene || location != 0;
  if (ScenePackIsFile() || ScenePackIsEntry() || packInTxtFolder || looseScene) return;
  WarnMissingScenePack();
  EndRunAtStart("the folder holds no scenes (no scene pack and no scene files)");
}

// A step takes and returns nothing: it hands on results through globals and signals failure
// through AppStart.startFailed. The name goes to ReportShellStep before the step runs.
struct Step {
  const char* name;
  void (*run)();
};

// The order carries dependencies. The configuration names the archives, so it loads before
// OpenKindArchives; the scene checks need the archive slots; and the log set-up follows
// PrepareSaveFolder so that it can report a redirect.
constexpr Step kStartUpSteps[] = {
    {"KeepFrameBuffer", KeepFrameBufferAndScreen},
    {"ParseCommandLine", ReadCommandLine},
    {"WorkPath", ApplyWorkPath},
    {"GameexeSetDefaults", GameexeSetDefaults},
    {"GameexeLoad", LoadConfiguration},
    {"LoadFlagIni", LoadDebugFlagNames},
    {"FirstDebugLock", ApplyFirstDebugLock},
    {"MemoryTracking", SetMemoryTracking},
    {"OpenKindArchives", OpenKindArchives},
    {"ReadSetupRegistry", ReadSetupInformation},
    {"ApplySetupFolders", ApplySetupAndFoldNames},
    {"CdAudioSettings", HandOverCdAudioSettings},
    {"CdAudioRoutines", RunCdAudioRoutines},
    {"SecondDebugLock", ApplySecondDebugLock},
    {"DecideBgmCdPlay", DecideBgmCdPlay},
    {"RequireScenes", RequireScenes},
    {"PrepareSaveFolder", PrepareSaveFolder},
    {"MovieCrashMarker", RewriteMovieCrashMarker},
    {"CheckSeenPack", CheckSeenPack},
    {"SeenPackWarning", WarnMissingScenePack},
    {"BuildSeenLocationTable", BuildSeenLocationTable},
    {"InitDebugLogSettings", InitDebugLogSettings},
    {"GameexeLogSummary", GameexeLogSummary},
    {"InitEnvironmentDefaults", InitEnvironmentDefaults},
    {"InitRedrawMapAndRuntime", InitRedrawMapAndRuntime},
    {"LoadStartUpDataFiles", LoadStartUpDataFiles},
    {"SaveEnabled", EnableSaving},
};

// A save folder that cannot be made or written (a game installed read-only) would make every
// save fail without a word; the saves go to the user's data folder instead.
bool RedirectSaveBase(char (&saveFolder)[kPathSize]) {
  const std::string userData = platform::UserDataFolder();
  if (userData.empty()) return false;
  char base[kPathSize];
  FormatString(base, "%s\\%s", userData.c_str(), Gameexe.program.regName);
  // The base slot changes before the folder is tested, because BuildPath derives the save folder
  // from it. With user data in D:\Data and a regName of Game, the new base is D:\Data\Game. The
  // caller's buffer is rewritten to match.
  StrCopy(BaseFolderTable[kBaseSlotSave], base, kPathSize);
  BuildPath(saveFolder, kBaseSlotSave, kKindSlotSaveData, nullptr);
  saveFolderRedirect = saveFolder;
  return CreateFolderPath(saveFolder) != 0 && platform::CanCreateFileIn(saveFolder);
}

void ReportSaveFolderRedirect() {
  if (saveFolderRedirect.empty()) return;
  DebugMsgReport("The save folder cannot be written; saves go to the user's data folder",
                 saveFolderRedirect.c_str(), kDebugMsgWarning, kDebugMsgNoCategory);
}

// Keeps a full-screen size the player confirmed in the set-up key, when full screen goes through
// the resolution choice for this screen.
void SaveFullScreenSize() {
  const bool standardScreen = (Display.screenWidth == 640 && Display.screenHeight == 480) ||
                              (Display.screenWidth == 800 && Display.screenHeight == 600);
  // The size is kept if any one of three things holds: the mode is 999, altEnterUse is 2, or the
  // screen is neither 640x480 nor 800x600. A 1024x768 game therefore passes whatever the other two
  // say.
  if (AppStart.screenSizeMode != 999 && Gameexe.program.altEnterUse != 2 && standardScreen) return;
  if (SetupInfo.keyExists == 0) return;
  // -1 means the player confirmed no size this run: the stored one stays. A value is
  // remembered as stored once its write succeeded (RegWriteInt returns 0).
  if (Display.confirmedFullScreenWidth != -1 &&
      Display.confirmedFullScreenWidth != SetupInfo.fullScreenWidth &&
      RegWriteInt(SetupInfo.keyPath, "FullScreenWidth", Display.confirmedFullScreenWidth) == 0) {
    SetupInfo.fullScreenWidth = Display.confirmedFullScreenWidth;
  }
  // Width and height are compared and written separately, so a failed write of one does not hold
  // back the other.
  if (Display.confirmedFullScreenHeight != -1 &&
      Display.confirmedFullScreenHeight != SetupInfo.fullScreenHeight &&
      RegWriteInt(SetupInfo.keyPath, "FullScreenHeight", Display.confirmedFullScreenHeight) == 0) {
    SetupInfo.fullScreenHeight = Display.confirmedFullScreenHeight;
  }
}

}  // namespace

int InitSystemAtStartUp() {
  // Cleared first and set again by the table's last step, so the flag stays 0 when a step ends the
  // run early.
  SaveEnabledFlag = 0;
  for (const Step& step : kStartUpSteps) {
    ReportShellStep(step.name);
    step.run();
    if (AppStart.startFailed != 0) return 1;
  }
  return 0;
}

void OpenKindArchives() {
  for (int kind = 0; kind < kFoldNameKinds; ++kind) {
    char name[kPathSize];
    // The configuration's folder name of the kind: the folder slots get it only later.
    FormatString(name, "%s.pak", Gameexe.program.foldNameTable[kind].folder);
    // A folder name of TXT looks for TXT.pak in the data folder. A kind without such a file is
    // skipped and its KindPackSlot entry is left as it was; otherwise the archive's slot number
    // equals the kind.
    if (FileExists(name, 0, -1) != 1) continue;
    PackOpen(kind, name);
    KindPackSlot[kind] = kind;
  }
}

void PrepareSaveFolder() {
  char saveFolder[kPathSize];
  BuildPath(saveFolder, kBaseSlotSave, kKindSlotSaveData, nullptr);
  // Both results are reset before the saveUse test, so a game that does not save leaves no
  // redirect from an earlier call to report.
  SaveFolderCdDrive = -1;
  saveFolderRedirect.clear();
  if (Gameexe.program.saveUse == 0) return;
  // A reference, so the 2 written below lands in SetupInfo. Creation is judged by looking for the
  // folder afterwards, not by what CreateFolderPath returns.
  int& present = SetupInfo.setupFolderPresent[kSetupSav];
  if (present == 0) {
    CreateFolderPath(saveFolder);
    if (FileExists(saveFolder, -1, -1) == 2) present = 2;
  }
  // Tested even when the folder was already present, since an existing folder may still refuse new
  // files.
  if (FileExists(saveFolder, -1, -1) != 2 || !platform::CanCreateFileIn(saveFolder)) {
    if (!RedirectSaveBase(saveFolder)) return;
  }
  // saveFolder is the folder finally chosen here: RedirectSaveBase has rewritten it if the saves
  // moved.
  RepairSaveFolderSwaps(saveFolder);
  ClearReadOnlyInFolder(saveFolder);
}

void CheckSeenPack() {
  const bool isFile = ScenePackIsFile();
  const bool isEntry = ScenePackIsEntry();
  // The configuration switch alone is enough to give 1, even when no pack was found.
  SeenPackInBaseFolder = Gameexe.program.seenTextCurent != 0 || isFile || isEntry ? 1 : 0;
  SeenPackBaseOffset = 0;
  // A plain file wins over an archive entry and is read from offset 0. For an entry, the offset is
  // where the pack starts inside its archive; if it cannot be located, the offset stays 0.
  if (SeenPackInBaseFolder == 0 || isFile || !isEntry) return;
  std::uint32_t offset = 0;
  if (PackLocateEntry(ScenePackName(), KindPackSlot[kScenePackKind], 0, nullptr, nullptr,
                      &offset) != 0) {
    SeenPackBaseOffset = static_cast<int>(offset);
  }
}

void InitDebugLogSettings() {
  ResetDebugWindowPlacements();
  DebugMsgRingInit();
  if (DebugModeFlag != 0) {
    const platform::LocalTime now = platform::GetLocalTime();
    // A start on 5 March at 14:07:09 gives DB0305_140709.txt.
    FormatString(DebugLogFileName, "%s\\_DebugMessageLog\\DB%02d%02d_%02d%02d%02d.txt",
                 BaseFolderTable[kBaseSlotDebugLog], now.month, now.day, now.hour, now.minute,
                 now.second);
  }
  // Every filter entry starts at 1 except 6 and 8.
  for (int i = 0; i < kDebugMsgFilterInts; ++i) DebugMsgFilter[i] = i == 6 || i == 8 ? 0 : 1;
  ReportSaveFolderRedirect();
}

void InitEnvironmentDefaults() {
  // The defaults go in first so that the configuration's values below have the last word.
  InitSystemSaveDefaults();
  ApplyInitialFontSettings();
  MessageSpeed = Gameexe.init.initMessageSpeed;
  MessageSpeedMode = Gameexe.init.initMessageSpeedMod;
  SkipInputsChanged = 1;
  const int format = SoundFormatOfCode(Gameexe.program.soundDefault);
  // A code that SoundFormatOfCode answers with -1 leaves the current output format alone.
  if (format != -1) SoundOutputFormat = format;
}

void ApplyInitialFontSettings() {
  const GameexeInitConfig& init = Gameexe.init;
  FontSettingsRecord& font = FontSettings;
  StrCopy(font.face, init.initFontType == 1 ? kMinchoFace : kGothicFace, kFontFaceSize);
  // The unsigned cast catches both ends with one test: -1 turns into a huge number, fails the
  // check and becomes 2, just as 3 does.
  font.quality = static_cast<unsigned>(init.initFontQuality) > 2 ? 2 : init.initFontQuality;
  font.weight = static_cast<unsigned>(init.initFontWeight) > 1 ? 1 : init.initFontWeight;
  // A shadow value out of range means the ordinary shadow, not the strongest.
  font.shadow = static_cast<unsigned>(init.initFontShadow) > 2 ? 1 : init.initFontShadow;
  const int mode = init.fontShadowSettingMod;
  // Here -1 is a valid mode, so the range is tested with signed comparisons; anything outside -1
  // to 2 becomes 0.
  font.shadowSettingMode = mode >= -1 && mode <= 2 ? mode : 0;
  StrCopyBounded(Gameexe.tables.sysComItem[kFontSettingsCommand].caption, font.dialogTitle,
                 kFontDialogTitleSize);
}

void InitRedrawMapAndRuntime() {
  RedrawMapCreate(Display.screenWidth, Display.screenHeight);
  BuildKeyIndexMap();
  ReleaseCursorClip();
  ResetSoundRequest(BgmSoundRequest);
  ClearSaveHeaderCache();
  ResetMouseCursorState();
  UpdateWindowTitle();
}

// Tables are initialised or cleared before their loaders run, and the plugin interface before the
// plugins. Whatever is added here needs its release in FreeStartUpData.
void LoadStartUpDataFiles() {
  InitSystemSeBuffers();
  PreloadSystemSe();
  LoadKoeSyncFile();
  CgTableLoad();
  LoadThumbnailTable();
  FileSetLoad();
  ToneCurveLoad();
  InitBustShotTable();
  LoadBustShotTable();
  ClearDatabases();
  LoadDatabases();
  LoadEmojiImages();
  ClearMouseCursorIcons();
  LoadMouseCursors();
  MarkFrameStartTime(platform::TimeGetTime());
  if (DebugModeFlag != 0) AllocSaveHistory(Gameexe.debug.saveHistoryCnt);
  InitPluginInterface();
  LoadPlugins();
}

// System sounds are stopped before their buffers are freed. ResetSaveHistory runs in either mode,
// although the history is allocated only in debug mode.
void FreeStartUpData() {
  ReleaseCursorClip();
  StopSystemSe();
  FreeSystemSeBuffers();
  FreeKoeSyncFile();
  CgTableFree();
  FreeThumbnailTable();
  FileSetFree();
  ToneCurveFree();
  FreeBustShotTable();
  FreeDatabases();
  ClearDatabases();
  FreeEmojiImages();
  FreeMouseCursorIcons();
  ResetSaveHistory();
  FreePlugins();
  ClearSaveHeaderCache();
}

void ShutdownSystem() {
  ShuttingDownFlag = 1;
  // Runs ahead of the releases because it still reads the display, configuration and set-up
  // values.
  SaveFullScreenSize();
  StopAllSound();
  MarkTitleForRefresh();
  SeenPackReloadFlag = 1;
  ReleaseGameSystem(1);
  CloseResolutionDialog();
  CloseAllDebugWindows();
  DebugMsgRingFree();
  RedrawMapFree();
  FreeStartUpData();
  FreeFlagIni();
  PackCloseAll();
  GameexeFreeInitStrings();
  // The frames left PresentedBuffer pointing at the frame buffer's pixels; this puts back the
  // pointer from before start-up.
  PresentedBuffer = keptPresentedPixels;
}

}  // namespace sf
