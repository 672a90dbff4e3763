#include "config/gameexe_defaults.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"

namespace sf {

namespace {

constexpr int kSysComScreenMode = 5;
constexpr int kSysComVoiceSwitches = 15;

// The window-size sub-items 2 to 6 of the screen-mode command. These five texts are stored in
// the GBK code page, unlike every other text of the configuration: "50% 窗口大小", "75% 窗口大小",
// "150% 窗口大小", "200% 窗口大小", "打开分辨率设定".
constexpr const char* kWindowSizeItems[] = {
    "50% \xB4\xB0\xBF\xDA\xB4\xF3\xD0\xA1",
    "75% \xB4\xB0\xBF\xDA\xB4\xF3\xD0\xA1",
    "150% \xB4\xB0\xBF\xDA\xB4\xF3\xD0\xA1",
    "200% \xB4\xB0\xBF\xDA\xB4\xF3\xD0\xA1",
    "\xB4\xF2\xBF\xAA\xB7\xD6\xB1\xE6\xC2\xCA\xC9\xE8\xB6\xA8",
};
constexpr int kFirstWindowSizeItem = 2;

int ScreenWidth() { return Gameexe.early.screenWidth; }
int ScreenHeight() { return Gameexe.early.screenHeight; }

// A demonstration build neither saves nor lets the player change the screen, the menu or the
// input.
void ApplyDemonstration() {
  if (Gameexe.program.demonstration == 0) return;
  GameexeProgramConfig& program = Gameexe.program;
  Gameexe.init.initScreenMode = 0;
  program.saveUse = 0;
  Gameexe.tables.sysComUse = 0;
  program.altEnterUse = 0;
  program.ctrlUse = 0;
  program.mouseMove = 0;
  program.mouseDisp = 0;
}

// Window sizes other than 1:1 are offered whenever the screen may be shown scaled.
void AddWindowSizeItems() {
  const int width = ScreenWidth();
  const int height = ScreenHeight();
  const bool standardScreen = (width == 640 && height == 480) || (width == 800 && height == 600);
  if (Gameexe.early.screenSizeMode != 999 && Gameexe.program.altEnterUse != 2 &&
      Gameexe.early.direct3dWanted == 0 && standardScreen) {
    return;
  }
  SysComItem& item = Gameexe.tables.sysComItem[kSysComScreenMode];
  int subItem = kFirstWindowSizeItem;
  for (const char* text : kWindowSizeItems) {
    StrCopy(item.subItem[subItem++], text, kSysComCaptionSize);
  }
}

void FixMessageWindows() {
  for (MsgWinSettings& w : Gameexe.windows.msgWin) {
    // A name shown in its own frame needs a frame set; without one it goes into the text.
    if (w.nameMod == 1 && w.wakuSetNo == -1) w.nameMod = 2;
    // A character or line pitch below one pixel would make every line or page endless.
    w.mojiRep[0] = std::max(w.mojiRep[0], 1 - w.mojiSize);
    w.mojiRep[1] = std::max(w.mojiRep[1], 1 - w.mojiSize);
  }
  Gameexe.windows.msgWin[0].configured = 1;
  MsgWinSettings& selWindow = Gameexe.windows.msgWin[Gameexe.program.defaultSelWindow];
  if (selWindow.configured == 0) {
    selWindow.configured = 1;
    selWindow.pos[0] = 8;
    selWindow.pos[1] = 8;
    selWindow.anchor[0] = 0;
    selWindow.anchor[1] = 0;
  }
}

// Entries that no key set take the values of their table's all-entry ("999"); they stay unset.
void FillFromAllEntries() {
  GameexeTableConfig& tables = Gameexe.tables;
  for (SerialPdtSetting& buffer : tables.serialPdt) {
    if (buffer.setFlag != 0) continue;
    std::copy_n(tables.serialPdtAll.value, 2, buffer.value);
  }
  const ObjectSettings& all = tables.objectSettings[kObjectAllEntry];
  std::uint8_t level8 = 0;
  for (int i = 0; i < kObjectCount; ++i) {
    ObjectSettings& object = tables.objectSettings[i];
    if (object.setFlag == 0) {
      const int32_t setFlag = object.setFlag;
      object = all;
      object.setFlag = setFlag;
    }
    if (object.level == 8) level8 = 1;
  }
  Gameexe.derived.objectLevel8 = level8;
}

void BuildKoeOnOffIndex() {
  const auto& entries = Gameexe.program.koeOnOff;
  for (int control = 0; control < kKoeControlNumbers; ++control) {
    KoeOnOffIndex& index = Gameexe.derived.koeOnOffIndex[control];
    index.count = 0;
    for (int e = 0; e < kKoeOnOffEntries; ++e) {
      const KoeOnOffEntry& entry = entries[e];
      const auto numbers =
          std::span(entry.numbers).first(std::min<size_t>(entry.count, entry.numbers.size()));
      if (std::find(numbers.begin(), numbers.end(), control) != numbers.end()) {
        index.entries[index.count++] = e;
      }
    }
  }
}

// Without the voice-switch menu the command keeps no sub-items; with no named switch it is off.
void ApplyKoeOnOffMenu() {
  if (Gameexe.program.koeOnOffMenuMod != 0) return;
  SysComItem& item = Gameexe.tables.sysComItem[kSysComVoiceSwitches];
  item.subItem[0][0] = '\0';
  item.subItem[1][0] = '\0';
  const auto& entries = Gameexe.program.koeOnOff;
  const bool anyName = std::any_of(entries.begin(), entries.end(), [](const KoeOnOffEntry& entry) {
    return entry.name[0] != '\0';
  });
  if (!anyName) item.state = 0;
}

// The page-by-page message speed needs the page switch of the message-speed command.
void FixMessageSpeedMode() {
  int& mode = Gameexe.init.initMessageSpeedMod;
  if (Gameexe.tables.sysComPage == 0 && mode == 2) mode = 1;
}

void ClampFsMsgBkSettings() {
  FsMsgBkSettings& s = Gameexe.choices.fsMsgBk;
  s.minMojiSize = std::clamp(s.minMojiSize, 10, 48);
  s.maxMojiSize = std::clamp(s.maxMojiSize, 10, 48);
  if (s.minMojiSize > s.maxMojiSize) std::swap(s.minMojiSize, s.maxMojiSize);
  s.initialMojiSize = std::clamp(s.initialMojiSize, s.minMojiSize, s.maxMojiSize);
  s.indentNameMojiCnt = std::clamp(s.indentNameMojiCnt, 1, 16);
  if (s.returnNameMojiCnt > 0 && s.returnNameMojiCnt < s.indentNameMojiCnt) {
    s.returnNameMojiCnt = s.indentNameMojiCnt + 1;
  }
}

// A text area is at least half the screen wide and at most the whole screen; none given is the
// whole screen.
void FitFsMsgBkDesigns() {
  const int width = ScreenWidth();
  for (FsMsgBkConfig& design : Gameexe.choices.fsMsgBkDesign) {
    int& areaWidth = design.msgAreaWidth;
    if (areaWidth <= 0) areaWidth = width;
    if (areaWidth <= width / 2) areaWidth = width / 2;
    if (areaWidth > width) areaWidth = width;
  }
}

// The log lines of the summary carry no scene.
void LogLine(const char* message, const char* comment) {
  DebugMsgAdd(-1, 0, message, comment);
  DebugMsgShow(-1, 0, message, comment);
  DebugMsgLog(message, comment, -1, 0);
}

int ConfiguredWindows() {
  const auto& windows = Gameexe.windows.msgWin;
  return static_cast<int>(std::count_if(std::begin(windows), std::end(windows),
                                        [](const MsgWinSettings& w) { return w.configured != 0; }));
}

int ConfiguredObjects() {
  const auto& objects = Gameexe.tables.objectSettings;
  return static_cast<int>(std::count_if(objects.begin(), objects.begin() + kObjectCount,
                                        [](const ObjectSettings& o) { return o.setFlag != 0; }));
}

}  // namespace

void GameexeSetDefaults() {
  DebugModeFlag = CommandLineDebugOff != 0 ? 0 : (CommandLineDebugOn != 0 ? 1 : 0);
  // The full read sets the second debug lock only when the game names it.
  ProcessModDebugLock = 0;
  GameexeRestoreDefaults(Gameexe.debug);
  GameexeRestoreDefaults(Gameexe.program);
  GameexeRestoreDefaults(Gameexe.tables);
  GameexeResetChoices(ScreenWidth(), ScreenHeight());
  GameexeResetWindows(ScreenWidth(), ScreenHeight());
  // Empty at start-up; freed first so that a second set of defaults leaks no block.
  GameexeFreeInitStrings();
  GameexeRestoreDefaults(Gameexe.init);
  GameexeRestoreDefaults(Gameexe.derived);
  ResetBtnObjTables();
}

int GameexeLoad() {
  constexpr platform::MessageBoxOwner kOwner = platform::MessageBoxOwner::kMainWindow;
  MemBlock text;
  int textSize = 0;
  int read = 0;
  if (GameexeLoadText(&textSize, &text, kOwner)) {
    read = GameexeParseLines(text.As<const char>(), kOwner);
    MemFree(text);
  }
  ApplyDemonstration();
  AddWindowSizeItems();
  FixMessageWindows();
  FillFromAllEntries();
  BuildKoeOnOffIndex();
  ApplyKoeOnOffMenu();
  FixMessageSpeedMode();
  ClampFsMsgBkSettings();
  FitFsMsgBkDesigns();
  return read;
}

void GameexeFreeInitStrings() {
  // Only blocks that hold something are written, so banks that hold nothing (all of them at
  // start-up) keep their pages untouched.
  for (auto& bank : Gameexe.init.initStrValues) {
    for (MemBlock& block : bank) {
      if (block.handle != 0) MemFree(block);
      if (block.data != nullptr) block.data = nullptr;
    }
  }
}

void GameexeLogSummary() {
  if (DebugModeFlag == 0) return;
  const GameexeProgramConfig& program = Gameexe.program;
  char message[kDebugMsgRecordSize];
  char comment[kDebugMsgRecordSize];
  LogLine("Gameexe.ini: caption", program.caption);
  FormatString(message, "Gameexe.ini: screen %d x %d (size mode %d)", ScreenWidth(), ScreenHeight(),
               Gameexe.early.screenSizeMode);
  LogLine(message, nullptr);
  FormatString(message, "Gameexe.ini: start scene %d, menu scene %d, scenes in the data folder %d",
               program.seenStart, program.seenMenu, program.seenTextCurent);
  LogLine(message, nullptr);
  int length = 0;
  for (const FoldNameEntry& kind : program.foldNameTable) {
    FormatString(comment + length, sizeof comment - length, "%s: %s %d\r\n", kind.folder, kind.pack,
                 kind.mode);
    length += static_cast<int>(std::strlen(comment + length));
  }
  LogLine("Gameexe.ini: folders, packs and modes", comment);
  FormatString(message,
               "Gameexe.ini: configured message windows %d, objects %d, DirectSound tracks %d, "
               "CD tracks %d",
               ConfiguredWindows(), ConfiguredObjects(), Gameexe.tables.dsTrackCount,
               Gameexe.tables.cdTrackCount);
  LogLine(message, nullptr);
}

}  // namespace sf
