/*
 * Keeps the run's settings in the one global SystemSave record and carries them to and from a
 * file. The start values must be filled in before the read, because a refused or absent file
 * leaves the record as it was. A read checks the bytes, copies the whole record in and hands its
 * screen part to the globals that own those settings. A write gathers the same globals back into
 * the record first, so the screen part is only as fresh as the last packing, while the other
 * fields live in the record itself.
 */
#include "shell/system_save.h"

#include <algorithm>
#include <cstring>

#include "audio/sound_system.h"
#include "base/debug_log.h"
#include "base/file_access.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/waits/waits.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/frame_driver.h"
#include "shell/setup_info.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "text/text_resources.h"

namespace sf {

// This is a reference into the record, not a copy: taking a file over SystemSave changes these
// values at once, and a value stored here goes out with the next write.
int32_t (&PlayerSupportSettings)[kSupportSettingCount] = SystemSave.playerSupportSettings;

namespace {

// Where the save folder lies: base folder 4, kind folder 30.
constexpr int kSaveBaseSlot = 4;
constexpr int kSaveKindSlot = 30;
// The last two decimal digits of the version must be 02: 102 and 202 pass, 103 is refused.
constexpr int kVersionRemainder = 2;

// ■ＥＲＲ：システムセーブ
constexpr char kHeadline[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x83X\x83"
    "e\x83\x80\x83Z\x81[\x83u";
// %s は壊れているため読み込みませんでした。設定は初期値のままです。
constexpr char kRefusedDetail[] =
    "%s \x82\xCD\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xE9\x82\xBD\x82\xDF\x93\xC7\x82\xDD\x8D\x9E"
    "\x82\xDD\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B\x90\xDD\x92\xE8\x82\xCD\x8F\x89\x8A\xFA\x92l\x82\xCC\x82\xDC\x82\xDC\x82\xC5\x82\xB7\x81"
    "B";
// %s を書き込めませんでした。
constexpr char kWriteFailedDetail[] =
    "%s \x82\xF0\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD"
    "\x81"
    "B";

// Reader and writer both build the name here, so they cannot drift apart; a ProgramName of "game"
// gives "game.sav".
void SystemSaveName(char (&name)[kPathSize]) { FormatString(name, "%s.sav", ProgramName); }

// Taking the array by reference keeps the field's size N, which a pointer would lose. The search
// stops after N bytes, so a field with no zero is found without reading past it.
template <size_t N>
bool Terminated(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

// Both ends count as inside.
bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

// Judges the bytes without touching SystemSave, so a refusal costs nothing. One bad field refuses
// the whole file; no value is corrected here.
bool SystemSaveAcceptable(const uint8_t* data, int size) {
  // The size comes first because the copy below reads a full record from data.
  if (size != kSystemSaveSize) return false;
  // The local copy also spares data from having to be aligned for the record.
  SystemSaveRecord record;
  std::memcpy(&record, data, sizeof record);
  // The zero must be found before strcmp runs, as strcmp reads on until it meets one.
  if (!Terminated(record.tag) || std::strcmp(record.tag, kSystemSaveTag) != 0) return false;
  // A negative version never leaves the remainder 2.
  if (record.recordSize != kSystemSaveSize || record.version % 100 != kVersionRemainder) {
    return false;
  }
  // A CPU-load level of 12 passes and 13 does not; a window mode of -1, the value before a first
  // mode is set, is refused as well.
  const ScreenSettings& screen = record.screen;
  if (!InRange(screen.fitMode, 0, 4) || !InRange(screen.windowMode, 0, 7) ||
      !InRange(screen.cpuLoadLevel, 0, 12) || !Terminated(screen.fontFace)) {
    return false;
  }
  for (const auto& path : record.debugPaths) {
    if (!Terminated(path)) return false;
  }
  return true;
}

// Of the packed screen part only startupValue is set here; the remaining screen values reach the
// record through PackScreenSettings.
void InitSystemSaveDefaults() {
  SystemSaveRecord& save = SystemSave;
  const GameexeProgramConfig& program = Gameexe.program;
  const GameexeInitConfig& init = Gameexe.init;
  save.screen.startupValue = 2;
  std::fill(std::begin(save.debugOverlayFlags), std::end(save.debugOverlayFlags), 0);
  save.unused336 = 0;
  // -1 stands until a write finds the window present and not minimised.
  save.windowPos[0] = save.windowPos[1] = -1;
  std::fill(std::begin(save.soundVolumes), std::end(save.soundVolumes), kStartVolume);
  std::fill(std::begin(save.extraVolumes), std::end(save.extraVolumes), kStartVolume);
  save.windowFrameType = 0;
  // The length comes from the configuration's table, so the record's array must be at least as
  // long.
  std::copy(Gameexe.choices.windowAttr.begin(), Gameexe.choices.windowAttr.end(), save.windowAttr);
  save.bgmKoeFadeUse = program.bgmKoeFadeUse;
  save.bgmKoeFadeVolume = program.bgmKoeFadeVol;
  save.koeMode = init.initKoeMode;
  save.cursorSet = 0;
  save.noDimAnimation = 0;
  save.confirmSaveLoad = 1;
  save.soundNoiseFix = 0;
  save.wheelDownReads = 0;
  save.clickSkipsDim = 0;
  save.keepVoiceOnRead = 0;
  save.skipUnread = 0;
  // Raised here because the record's settings have just been replaced; ReadSystemSave and
  // UnpackScreenSettings raise it for the same reason.
  SkipInputsChanged = 1;
  save.autoHideSysBtn = 0;
  save.bgmFromCd = init.bgmMode;
  std::fill(std::begin(save.soundOn), std::end(save.soundOn), 1);
  save.autoMode = 0;
  save.autoModeCharTime = kStartAutoModeCharTime;
  save.autoModeBaseTime = kStartAutoModeBaseTime;
  std::fill(std::begin(save.voiceSpeedUp), std::end(save.voiceSpeedUp), 0);
  save.voiceSpeed = kStartVoiceSpeed;
  save.unused516[0] = save.unused516[1] = -1;
  std::memset(save.debugPaths, 0, sizeof save.debugPaths);
  for (int i = 0; i < kKoeCharacters; ++i) save.koeOnOff[i] = program.koeOnOff[i].on;
  std::fill(std::begin(save.koeVolume), std::end(save.koeVolume), kStartVolume);
  // Each switch is on at start when its key asks for nothing else (0).
  const int shownKeys[] = {program.initWeatherOnOffMod, program.initObject1OnOffMod,
                           program.initObject2OnOffMod, program.initExColorOnOffMod};
  // A key of 0 gives 1, and a key of 1 or 2 gives 0. The order of shownKeys fixes which switch has
  // which index.
  for (int i = 0; i < 4; ++i) save.shownSwitches[i] = shownKeys[i] == 0 ? 1 : 0;
  save.originalSettings[0] = program.initOriginalSeting1Mod;
  save.originalSettings[1] = program.initOriginalSeting2Mod;
  std::fill(std::begin(save.playerSupportSettings), std::end(save.playerSupportSettings), -1);
  save.saveLoadDlg = {};
  save.soundFormatSet = 1;
  save.sceneChoice[0] = save.sceneChoice[1] = -1;
}

// Writes only to dst, and leaves startupValue alone, so that field keeps its start value or the
// one read from the file.
void PackScreenSettings(ScreenSettings* dst) {
  dst->processPriority = FramePacing.processPriority;
  dst->cpuLoadLevel = FramePacing.cpuLoadLevel;
  dst->machineId = Display.machineId;
  // A run that ended before its first window mode was set keeps the mode stored before: -1
  // would make the next start refuse the whole file.
  if (InRange(Display.windowMode, 0, 7)) dst->windowMode = Display.windowMode;
  // The size stored is the one chosen for full screen; it goes together with the machineId above,
  // which the next read compares before taking it.
  dst->fullScreenWidth = Display.pendingFullScreenWidth;
  dst->fullScreenHeight = Display.pendingFullScreenHeight;
  std::memcpy(dst->resolutionDlgSwitches, Display.resolutionDlgSwitches,
              sizeof dst->resolutionDlgSwitches);
  dst->syncScale = Display.syncScale;
  dst->fitMode = Display.fitMode;
  dst->customHeightPercent = Display.customHeightPercent;
  dst->customWidthPercent = Display.customWidthPercent;
  dst->offsetYPercent = Display.offsetYPercent;
  dst->offsetXPercent = Display.offsetXPercent;
  dst->soundFormat = SoundOutputFormat;
  dst->messageSpeedMode = MessageSpeedMode;
  dst->messageSpeed = MessageSpeed;
  // Clearing the field first keeps the tail of a longer earlier name from staying in the file
  // behind a shorter one.
  std::memset(dst->fontFace, 0, sizeof dst->fontFace);
  StrCopy(dst->fontFace, FontSettings.face, kSystemSaveFontFaceSize);
  dst->fontShadow = FontSettings.shadow;
  dst->fontQuality = FontSettings.quality;
  dst->fontWeight = FontSettings.weight;
  // The clocks travel as raw memory, so a ClockState that grows stops the build here. Reordering
  // fields of equal size would pass this check and still misread older files.
  static_assert(sizeof dst->clocks == sizeof(ClockState));
  std::memcpy(dst->clocks, &FrameClocks, sizeof dst->clocks);
}

// Display.machineId must already be set by IdentifyMachine, since the comparison below decides
// whether the stored full-screen size counts.
void UnpackScreenSettings(const ScreenSettings* src) {
  ChooseProcessPriority(src->processPriority);
  ChooseCpuLoadLevel(src->cpuLoadLevel);
  // The full-screen size belongs to the computer that chose it: another computer keeps its own,
  // and set-up information that names a size lets only that size through.
  bool takeFullScreenSize = false;
  // With -1 x -1 in the set-up information a stored 1920 x 1080 is taken; with 1280 x 720 there it
  // is not, and the chosen and confirmed sizes stay as they are.
  if (src->machineId == Display.machineId) {
    const bool setupNamesNone = SetupInfo.fullScreenWidth == -1 && SetupInfo.fullScreenHeight == -1;
    const bool setupAgrees = src->fullScreenWidth == SetupInfo.fullScreenWidth &&
                             src->fullScreenHeight == SetupInfo.fullScreenHeight;
    takeFullScreenSize = setupNamesNone || setupAgrees;
  }
  RestoreDisplaySettings(*src, takeFullScreenSize ? 1 : 0);
  SoundOutputFormat = src->soundFormat;
  MessageSpeedMode = src->messageSpeedMode;
  SkipInputsChanged = 1;
  MessageSpeed = src->messageSpeed;
  // The limit is the one for the live face buffer, as packing uses the one for the record's field:
  // each copy is bounded by the side it writes to.
  StrCopy(FontSettings.face, src->fontFace, kFontFaceSize);
  FontSettings.shadow = src->fontShadow;
  FontSettings.quality = src->fontQuality;
  FontSettings.weight = src->fontWeight;
  std::memcpy(&FrameClocks, src->clocks, sizeof src->clocks);
}

void ReadSystemSave() {
  if (SaveEnabledFlag != 0) {
    char name[kPathSize];
    SystemSaveName(name);
    MemBlock block;
    const int size = ReadWholeFile(name, block, kSaveBaseSlot, kSaveKindSlot, "LOAD");
    // An absent or empty file passes silently; only a file with content that fails the check is
    // reported.
    if (size > 0 && block.data != nullptr) {
      if (SystemSaveAcceptable(block.As<const uint8_t>(), size)) {
        std::memcpy(&SystemSave, block.data, sizeof SystemSave);
        SkipInputsChanged = 1;
        SanitizeDebuggerSystemSave(SystemSave);
        // Unpacking must follow the copy, because it reads the record and not the file's bytes.
        UnpackScreenSettings(&SystemSave.screen);
      } else {
        char detail[kPathSize + 128];
        FormatString(detail, kRefusedDetail, name);
        DebugMsgReport(kHeadline, detail, kDebugMsgWarning, kDebugMsgNoCategory);
      }
    }
    // One release serves both the taken and the refused file, and also a block that came back with
    // a size of 0.
    if (block.data != nullptr) MemFree(block);
  }
  // These come after the copy, which may have replaced the player's values in
  // PlayerSupportSettings.
  ResolveMoviePlayType();
  ResolveMmxUse();
  ResolveD3dUse();
}

// Works on the live record, so the stamps and packed settings stay in memory afterwards. A record
// read with another accepted version goes out with the current one.
void WriteSystemSave() {
  if (SaveEnabledFlag == 0) return;
  char name[kPathSize];
  SystemSaveName(name);
  SystemSaveRecord& save = SystemSave;
  save.recordSize = kSystemSaveSize;
  save.version = kSystemSaveVersion;
  const platform::LocalTime now = platform::GetLocalTime();
  // The order is that of the record's fields: the day of the week stands between the month and the
  // day.
  save.writeTime = {now.year, now.month,  now.dayOfWeek, now.day,
                    now.hour, now.minute, now.second,    now.milliseconds};
  std::memset(save.tag, 0, sizeof save.tag);
  StrCopy(save.tag, kSystemSaveTag, sizeof save.tag);
  // The owners' globals may have changed since the read; without this step the file would keep the
  // old screen settings.
  PackScreenSettings(&save.screen);
  // A minimised window has no place of its own: the last one stored stays.
  if (platform::MainWindowExists() && !platform::IsMainWindowMinimised()) {
    const platform::Point position = platform::GetMainWindowPosition();
    save.windowPos[0] = position.x;
    save.windowPos[1] = position.y;
  }
  SaveAllDebugWindowPlacements();
  // The player is not troubled with a failed write; the developer finds it in the log.
  if (!SafetySaveFileRetry(name, &save, sizeof save)) {
    char detail[kPathSize + 64];
    FormatString(detail, kWriteFailedDetail, name);
    DebugMsgReport(kHeadline, detail, kDebugMsgWarning, kDebugMsgNoCategory);
  }
}

}  // namespace sf
