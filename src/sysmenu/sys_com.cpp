/*
 * Runs the numbered system commands and reports which of them can be used and how they are set. A
 * menu click enters through SysComOnMenuId, which splits the id into command and value, while
 * SysComExecute lets through a limited set of commands; both end in SysComDispatch, which does the
 * work. SysComDispatch checks no state, so a caller that must respect greyed or hidden commands
 * asks SysComGetState first. Settings live in SystemSave, where several switches are stored the
 * opposite way round from the command's value, and the rest of the engine is reached through hooks
 * that may be null.
 */
#include "sysmenu/sys_com.h"

#include <cstring>

#include "audio/bgm.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/shell_open.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "platform/process.h"
#include "sysmenu/message_settings.h"
#include "sysmenu/resolution_dialog.h"
#include "sysmenu/save_load_dialog.h"
#include "sysmenu/sound_settings_dialogs.h"
#include "sysmenu/sys_btns.h"
#include "sysmenu/sys_com_menu.h"
#include "sysmenu/sysmenu_hooks.h"
#include "sysmenu/system_settings.h"
#include "text/fonts.h"
#include "text/msg_windows.h"

namespace sf {

namespace {

// 確認
constexpr char kConfirmCaption[] = "\x8A\x6D\x94\x46";
// 未定義
constexpr char kUndefinedText[] = "\x96\xA2\x92\xE8\x8B\x60";
constexpr char kUndefinedCaption[] = "SYSCOM_DEBUG";
// ファイルパスが設定されていません。
constexpr char kManualNoPathText[] =
    "\x83t\x83@\x83\x43\x83\x8B\x83p\x83X\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2"
    "\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// マニュアルオープンエラー
constexpr char kManualErrorCaption[] =
    "\x83}\x83j\x83\x85\x83\x41\x83\x8B\x83I\x81[\x83v\x83\x93\x83G\x83\x89\x81[";
// ファイルが見つかりませんでした。\n\n%s
constexpr char kManualNotFoundText[] =
    "\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1"
    "\x82\xC5\x82\xB5\x82\xBD\x81\x42\n\n%s";
// 前の選択肢に戻る
constexpr char kPrevSelReason[] = "\x91O\x82\xCC\x91I\x91\xF0\x8E\x88\x82\xC9\x96\xDF\x82\xE9";
// メニューに戻る
constexpr char kMenuReason[] = "\x83\x81\x83j\x83\x85\x81[\x82\xC9\x96\xDF\x82\xE9";

constexpr int kBaseSlotGame = 0;

bool InRange(int n) { return n >= 0 && n < kSysComCount; }

// Indexes the table without a check, so n must already be known to lie in range.
const SysComItem& Item(int n) { return Gameexe.tables.sysComItem[n]; }

// One non-zero entry among the four is enough to keep the volume command visible.
bool AnyVolumeRow() {
  const GameexeTableConfig& t = Gameexe.tables;
  return t.sysComBgm != 0 || t.sysComKoe != 0 || t.sysComPcm != 0 || t.sysComSe != 0;
}

// Without the hook the answer is 0, and since SysComGetState wants exactly 3, the music source
// command is then not shown.
int BgmCdChoice() { return SysMenuShell.bgmCdChoice != nullptr ? SysMenuShell.bgmCdChoice() : 0; }

// Something the hide-windows command would hide is on the screen.
bool HideableShown(int state) { return WindowEraseModeNow(state) == state || IsSysBtnShown() != 0; }

// Commands 14, 28 and 29: a Yes/No box, or (without boxes) the sub-item "go on" (0) or the
// action (1).
bool Confirmed(const char* text, int value) {
  // With boxes turned off the menu's sub-item has already answered: value 1 carries the action
  // out, and any other value leaves things as they are.
  if (Gameexe.tables.sysComMod2 == 0) return value == 1;
  return ShowModalBox(text, kConfirmCaption, platform::MessageBoxKind::kYesNo) ==
         platform::MessageBoxAnswer::kYes;
}

// The player's switches of commands 17 to 20 are stored as 1 = on; the command's value 0 means
// on.
int32_t& ShownSwitch(int n) { return SystemSave.shownSwitches[n - kSysComWeather]; }

// Restarts the current music so that a changed source takes effect at once. An empty name or a
// non-zero play count leaves the playing music untouched.
void RestartBgmFromSource() {
  const SoundRequestEntry& request = LiveStateBlock.bgmSoundRequest.current;
  if (request.name[0] == '\0' || request.playCount != 0) return;
  // The request is a reference into the live state block, so the name is copied first; the replay
  // then does not depend on what stopping the music does to that entry.
  char name[sizeof request.name];
  StrCopy(name, request.name, sizeof name);
  StopBgm();
  PlayBgm(name, 0, 0, 0, -1, -1);
}

// The manual: a file of the game's folder or its data folder, handed to the desktop's opener as
// a document. A name that would reach outside those folders is not looked for.
bool OpenManual() {
  const char* name = Gameexe.program.manualPath;
  if (name[0] == '\0') {
    ShowModalOkBox(kManualNoPathText, kManualErrorCaption);
    return false;
  }
  if (PathIsRoot(name) == 2) {
    for (int slot : {kBaseSlotGame, kBaseSlotData}) {
      char path[kPathSize];
      // The game folder is tried before the data folder. A folder counts only when the file is
      // found and its full path can be built; otherwise the loop moves on.
      if (FileExists(name, slot, -1) != 1 || BuildPath(path, slot, -1, name) == 0) continue;
      return platform::OpenWithDesktop(path, BaseFolderTable[slot]);
    }
  }
  // Both ways of not finding the file end here. The box shows the path in the game folder, even
  // when the data folder was searched too.
  char path[kPathSize] = "";
  JoinPath(path, BaseFolderTable[kBaseSlotGame], name);
  char text[kFileNotFoundTextSize];
  FormatString(text, kManualNotFoundText, path);
  ShowModalOkBox(text, kManualErrorCaption);
  return false;
}

void SetWindowModeAndResetKeys(int mode) {
  if (InterpreterShell.setWindowMode != nullptr) InterpreterShell.setWindowMode(mode, 1);
  if (InterpreterShell.requestKeyReset != nullptr) InterpreterShell.requestKeyReset();
}

}  // namespace

// The scenario's stored state comes first: 0 hides a command whatever else holds. Otherwise
// conditions of the moment may hide or grey it. For example, a save command stored as 1 becomes 2
// while no save point exists, and 0 when saving is turned off for the game.
int SysComGetState(int n) {
  if (!InRange(n)) return 0;
  const int s = LiveStateBlock.sysComState[n];
  if (s == 0) return 0;
  switch (n) {
    case kSysComSave:
      if (Gameexe.program.saveUse == 0) return 0;
      return SavePointExists != 0 ? s : 2;
    case kSysComLoad:
      return Gameexe.program.saveUse == 0 ? 0 : s;
    case kSysComVolume:
      return AnyVolumeRow() ? s : 0;
    case kSysComBgmSource:
      return BgmCdChoice() == 3 ? s : 0;
    case kSysComPrevSel:
      return ChoicePointExists != 0 ? s : 2;
    case kSysComReadSkip:
      // During a special call the live mode is not consulted; the value kept for the call is
      // returned instead. Hiding the windows follows the same rule below.
      if (SpecialCallActive != 0) return SpecialCallKept.readJumpMode;
      return KeptReadJumpMode(s);
    case kSysComHideWindows:
      if (SpecialCallActive != 0) return SpecialCallKept.windowEraseMode;
      return HideableShown(s) ? s : 2;
    default:
      return s;
  }
}

int SysComGetValue(int n) {
  switch (n) {
    case kSysComScreenMode:
      return InterpreterShell.getWindowModeCode != nullptr ? InterpreterShell.getWindowModeCode()
                                                           : 1;
    case kSysComKoeMode:
      return SystemSave.koeMode;
    case kSysComBgmSource:
      return SystemSave.bgmFromCd;
    case kSysComWindowFrame:
      return SystemSave.windowFrameType;
    case kSysComCharKoe:
      // With this setting at 0 the command opens a dialog instead of switching one flag, so it has
      // no value to report.
      if (Gameexe.program.koeOnOffMenuMod == 0) return -1;
      return SystemSave.koeOnOff[0] != 0 ? 0 : 1;
    case kSysComWeather:
    case kSysComObject1:
    case kSysComObject2:
    case kSysComTextColour:
      // Turns the stored flag into the command's value: stored 1 (on) gives 0, stored 0 gives 1.
      // SysComDispatch makes the reverse change, and the two must stay in step.
      return ShownSwitch(n) != 0 ? 0 : 1;
    case kSysComOriginal1:
    case kSysComOriginal2:
      return SystemSave.originalSettings[n - kSysComOriginal1];
    default:
      return -1;
  }
}

void SysComSetWindowFrame(int type) {
  // A type outside 0 to 7 is dropped before anything is stored, so a bad value from a caller keeps
  // the present frame.
  if (type < 0 || type > 7) return;
  // Stored before the two calls below, so that whatever they read is already the new type.
  SystemSave.windowFrameType = type;
  LoadUsedWakuSets();
  InvalidateOpenMsgWins();
}

// The value matters only to commands that have one; those opening a dialog ignore it. Unknown
// numbers do nothing.
void SysComDispatch(int n, int value) {
  const GameexeSystemTexts& texts = Gameexe.init.texts;
  switch (n) {
    case kSysComMovieMethodDialog:
      MovieMethodDlgShow(0);
      break;
    case kSysComMmxDialog:
      MmxDlgShow();
      break;
    case kSysComSave: {
      const int slot = SaveLoadDlgRun(0);
      // A dialog result that is not a save slot ends the command without saving.
      if (IsSaveSlot(slot)) SaveToSlot(slot, true, true);
      break;
    }
    case kSysComLoad: {
      const int slot = SaveLoadDlgRun(1);
      if (IsSaveSlot(slot)) SaveSlotLoadFromMenu(slot);
      break;
    }
    case kSysComTextSpeed:
      TextSpeedDlgShow();
      break;
    case kSysComWindowBack:
      WindowBackDlgShow();
      RequestFullRedraw();
      break;
    case kSysComVolume:
      VolumeDlgShow();
      break;
    case kSysComScreenMode:
      // Value 6 is not a window mode: it opens the resolution dialog and leaves the mode alone.
      if (value == 6) {
        ResolutionDlgOpen();
      } else {
        const int mode = InterpreterShell.normalizeWindowModeCode != nullptr
                             ? InterpreterShell.normalizeWindowModeCode(value)
                             : value;
        SetWindowModeAndResetKeys(mode);
      }
      break;
    case kSysComSystemSettings:
      SystemSettingsDlgShow();
      break;
    case kSysComUndefined:
      ShowModalOkBox(kUndefinedText, kUndefinedCaption);
      break;
    case kSysComKoeMode:
      SystemSave.koeMode = value;
      break;
    case kSysComFont:
      ChangeFontByDialog();
      break;
    case kSysComBgmFade:
      BgmFadeDlgShow();
      break;
    case kSysComBgmSource:
      // Choosing the source already in use stops here, so the music is not restarted for nothing.
      if (value == SystemSave.bgmFromCd) break;
      // The new source must be stored before the restart, or the music would start again while the
      // old one is still set.
      SystemSave.bgmFromCd = value;
      RestartBgmFromSource();
      break;
    case kSysComWindowFrame:
      SysComSetWindowFrame(value);
      break;
    case kSysComAutoModeSettings:
      MsgSettingsDlgShow();
      break;
    case kSysComPrevSel:
      // The question comes first in the condition, so the player is asked even when the hook is
      // null; a yes then has no effect.
      if (Confirmed(texts.selPointReturnMess, value) &&
          InterpreterShell.returnToPrevSel != nullptr) {
        InterpreterShell.returnToPrevSel(1, kPrevSelReason);
      }
      break;
    case kSysComCharKoe:
      if (Gameexe.program.koeOnOffMenuMod == 0) {
        KoeCharDlgShow();
      } else {
        SystemSave.koeOnOff[0] = value == 0 ? 1 : 0;
      }
      break;
    case kSysComVersion:
      ShowModalOkBox(Gameexe.program.versionStr, Item(kSysComVersion).caption);
      break;
    case kSysComWeather:
    case kSysComObject1:
    case kSysComObject2:
    case kSysComTextColour:
      ShownSwitch(n) = value == 0 ? 1 : 0;
      break;
    case kSysComOriginal1:
    case kSysComOriginal2:
      SystemSave.originalSettings[n - kSysComOriginal1] = value;
      break;
    case kSysComTimeShort:
      TimeShortDlgShow();
      break;
    case kSysComManual:
      // The window mode changes only after the manual was really opened, and only from mode 0; a
      // failed open leaves the screen as it was.
      if (OpenManual() && InterpreterShell.getWindowModeCode != nullptr &&
          InterpreterShell.getWindowModeCode() == 0) {
        SetWindowModeAndResetKeys(1);
      }
      break;
    case kSysComReadSkip:
      // Turning read skip off also clears the automatic read skip, but turning it on leaves that
      // setting alone.
      if (SkipSwitches.readSkipMode != 0) {
        SkipSwitches.readSkipMode = 0;
        SystemSave.autoReadSkip = 0;
      } else {
        SkipSwitches.readSkipMode = 1;
      }
      SkipInputsChanged = 1;
      break;
    case kSysComAutoMode:
      SystemSave.autoMode = SystemSave.autoMode == 0 ? 1 : 0;
      break;
    case kSysComAutoSkip:
      if (SystemSave.autoReadSkip != 0) {
        SystemSave.autoReadSkip = 0;
        SkipSwitches.readSkipMode = 0;
      } else {
        SystemSave.autoReadSkip = 1;
        // The setting is kept either way, but skipping starts right now only if the scenario does
        // not forbid it and skipping is allowed at this point.
        if (LiveStateBlock.readSkipForbidden == 0 && LiveStateBlock.skipAllowed != 0) {
          SkipSwitches.readSkipMode = 1;
        }
      }
      SkipInputsChanged = 1;
      break;
    case kSysComReturnToMenu:
      if (Confirmed(texts.menuReturnMess, value) && InterpreterShell.returnToMenu != nullptr) {
        InterpreterShell.returnToMenu(kMenuReason, 1, 1);
      }
      break;
    case kSysComQuit:
      if (Confirmed(texts.gameEndMess, value) && InterpreterShell.quitGame != nullptr) {
        InterpreterShell.quitGame();
      }
      break;
    case kSysComHideWindows:
      // Only leaves a request; the windows are not hidden within this call.
      SysComHideWinRequest = 1;
      break;
    default:  // 30 cancel and unknown numbers
      break;
  }
}

void SysComExecute(int n, int value, int onlySelectable) {
  const bool numbered = InRange(n) || n == kSysComMovieMethodDialog || n == kSysComMmxDialog;
  if (!numbered) return;
  // The two dialogs with negative numbers have no state entry, so they pass even when only
  // selectable commands are wanted.
  if (onlySelectable != 0 && InRange(n) && SysComGetState(n) != 1) return;
  const bool koeSwitch = Gameexe.program.koeOnOffMenuMod != 0;
  bool boxed = false;
  switch (n) {
    case kSysComTextSpeed:
    case kSysComWindowBack:
    case kSysComVolume:
    case kSysComSystemSettings:
    case kSysComFont:
    case kSysComBgmFade:
    case kSysComAutoModeSettings:
    case kSysComVersion:
    case kSysComTimeShort:
    case kSysComMovieMethodDialog:
    case kSysComMmxDialog:
      boxed = true;
      break;
    case kSysComCharKoe:
      // This command opens its dialog only when the single on/off switch is not in use, matching
      // the choice in SysComDispatch.
      boxed = !koeSwitch;
      break;
    case kSysComScreenMode:
    case kSysComKoeMode:
    case kSysComBgmSource:
    case kSysComWindowFrame:
    case kSysComWeather:
    case kSysComObject1:
    case kSysComObject2:
    case kSysComTextColour:
    case kSysComOriginal1:
    case kSysComOriginal2:
      break;
    default:  // saves, loads, the actions and the mode switches are the menu's own
      return;
  }
  // Reached only by commands that will run; refused ones have returned by now and leave the keys
  // alone.
  if (InterpreterShell.requestKeyReset != nullptr) InterpreterShell.requestKeyReset();
  // The begin and end hooks test the same flag, so the frame is closed after the dialog for each
  // command that opened it.
  if (boxed && ModalBoxFrame.begin != nullptr) ModalBoxFrame.begin();
  SysComDispatch(n, value);
  if (boxed && ModalBoxFrame.end != nullptr) ModalBoxFrame.end();
}

int SysComOnMenuId(int id) {
  if (id >= kSysComMenuIdValued && id < kSysComMenuIdSave) {
    // Each command owns 20 ids. Id 20244 is 243 past the base, which gives command 12 and value 3.
    // Ids from 20641 to 20999 give numbers 32 to 49, which SysComDispatch ignores but which are
    // still returned.
    const int command = (id - kSysComMenuIdValued) / 20;
    SysComDispatch(command, (id - kSysComMenuIdValued) % 20);
    return command;
  }
  if (id >= kSysComMenuIdSave && id < kSysComMenuIdLoad) {
    const int slot = id - kSysComMenuIdSave;
    // The id's offset is the slot itself, so 21007 saves to slot 7; offsets that are not save
    // slots are ignored.
    if (IsSaveSlot(slot)) SaveToSlot(slot, true, true);
  } else if (id >= kSysComMenuIdLoad && id < kSysComMenuIdSystemCall) {
    const int slot = id - kSysComMenuIdLoad;
    if (IsSaveSlot(slot)) SaveSlotLoadFromMenu(slot);
  } else if (id >= kSysComMenuIdSystemCall && id <= kSysComMenuIdSystemCall + 2) {
    // Save, load and settings go to the scenario's system calls of kinds 2, 1 and 3.
    static constexpr int kKinds[3] = {2, 1, 3};
    // Only the kind is noted here, so 23000 leaves 2 pending, and the function still returns -1.
    PendingSpecialCall = kKinds[id - kSysComMenuIdSystemCall];
  }
  return -1;
}

}  // namespace sf
