/*
 * Turns the system command tables and the live command states into popup menus, and carries a slot
 * picked in a menu through to a load request. A builder first points a level of the shared
 * SysComMenu at a platform::Menu with SetLevel, the append functions then write to that level, and
 * ClearBuild drops the pointers once the list is done. Separators are requested rather than
 * inserted and appear when the next item arrives. The popups run between ModalBegin and ModalEnd,
 * while the bar's two lists are filled in advance and kept in WindowMenus.
 */
#include "sysmenu/sys_com_menu.h"

#include <cstring>
#include <string>
#include <utility>

#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "sysmenu/save_load_dialog.h"
#include "sysmenu/sys_btns.h"
#include "sysmenu/sys_com.h"
#include "sysmenu/sysmenu_hooks.h"

namespace sf {

// The builders take a level number and find the list here. The pointers do not own their lists,
// some of which are locals of the building function, so they must be cleared before those go out
// of scope.
SysComMenuBuild SysComMenu;

namespace {

// クイックデータ, クイックセーブデータ, キャンセル, 環境設定
constexpr char kQuickSaveCaption[] = "\x83N\x83\x43\x83\x62\x83N\x83\x66\x81[\x83^";
constexpr char kQuickLoadCaption[] = "\x83N\x83\x43\x83\x62\x83N\x83Z\x81[\x83u\x83\x66\x81[\x83^";
constexpr char kCancelCaption[] = "\x83L\x83\x83\x83\x93\x83Z\x83\x8B";
constexpr char kSettingsCaption[] = "\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8";
// ■ＥＲＲ：ロード / ロードに失敗しました。データが異常です。
constexpr char kLoadErrorHead[] = "\x81\xA1\x82\x64\x82q\x82q\x81\x46\x83\x8D\x81[\x83h";
// The full stop is spelled \x81\x42 in full: its second byte is the letter B, which straight after
// \x81 would be read as one more hex digit of that escape.
constexpr char kLoadFailedText[] =
    "\x83\x8D\x81[\x83h\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\x83\x66\x81["
    "\x83^\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81\x42";

constexpr int kLoadSound = 5;
constexpr int kErrorBeep = 3;
// Upper limit on waiting for Enter to come up; with the 10 ms sleep below that is at most about
// 300 polls.
constexpr int kEnterWaitMs = 3000;
constexpr int kEnterPollMs = 10;

// The bar's two popups as the last fills left them.
platform::Menu WindowMenus[2];
// Both popups count as enabled until a fill has read the scenario's switch.
bool WindowMenuEnabled[2] = {true, true};

const SysComItem& Item(int n) { return Gameexe.tables.sysComItem[n]; }
// State 0 leaves the command out of the menu, 2 shows it greyed whatever the caller asked for, and
// other values let the caller decide.
int LiveState(int n) { return LiveStateBlock.sysComState[n]; }
// An empty string is an unused sub-item, and gaps are allowed, so the whole array is searched.
bool HasSubItems(int n) {
  for (const auto& sub : Item(n).subItem) {
    if (sub[0] != '\0') return true;
  }
  return false;
}

// Id 0 goes to entries that choose nothing themselves: popup headings, greyed list headings and
// cancel.
platform::MenuItem PlainItem(int id, const char* caption, bool enabled, bool checked) {
  platform::MenuItem item;
  item.id = id;
  item.captionSjis = caption;
  item.enabled = enabled;
  item.checked = checked;
  return item;
}

// The caption of a slot in a menu; the slot's header when it holds a save of this game.
std::string SlotCaption(int slot) {
  char caption[kSysComCaptionSize * 4];
  SaveSlotCaption(GetSaveHeader(slot), slot, caption, sizeof caption, Gameexe.program.saveIndex);
  return caption;
}

// This also sets the empty flags to false, so a level is ready for items and separators only after
// SetLevel.
void ClearBuild() { SysComMenu = {}; }

// Marking the level empty is what makes a separator request before its first item have no effect,
// so a menu cannot open with a line.
void SetLevel(int level, platform::Menu* menu) {
  SysComMenu.level[level] = menu;
  SysComMenu.empty[level] = true;
  SysComMenu.separatorPending[level] = false;
}

// The due separator goes in first, otherwise it would land behind the item it should precede. The
// level must have been set: the pointer is not checked here.
void Append(int level, platform::MenuItem item) {
  SysComMenuFlushSeparator(level);
  SysComMenu.level[level]->push_back(std::move(item));
}

bool SystemCallSet(const SceneCall& call, int mod) { return call.scene != 0 && mod != 0; }

// One of the slot lists: the quick slot when shown, every slot, then cancel.
void SlotList(int command, bool load, int markedSlot) {
  if (LiveState(command) == 0) return;
  const char* caption = Item(command).caption;
  // Saving also needs a save point, loading does not. The greyed heading stands alone, without a
  // slot list under it.
  if (LiveState(command) == 2 || (!load && SavePointExists == 0)) {
    Append(0, PlainItem(0, caption, false, false));
    return;
  }
  // The slot is carried in the menu id itself, as base + slot, with separate bases so that a save
  // and a load of the same slot stay apart.
  const int base = load ? kSysComMenuIdLoad : kSysComMenuIdSave;
  const GameexeProgramConfig& program = Gameexe.program;
  platform::MenuItem popup = PlainItem(0, caption, true, false);
  auto slotItem = [&](int slot, std::string text) {
    // Any slot can be saved to, but one without a header has nothing to load and is greyed.
    const bool enabled = !load || GetSaveHeader(slot) != nullptr;
    popup.children.push_back(PlainItem(base + slot, text.c_str(), enabled, slot == markedSlot));
  };
  if (Gameexe.init.quickSaveDataUse != 0) {
    slotItem(program.quickSaveSlot, load ? kQuickLoadCaption : kQuickSaveCaption);
  }
  for (int slot = 0; slot < program.saveCnt; ++slot) slotItem(slot, SlotCaption(slot));
  popup.children.push_back(PlainItem(0, kCancelCaption, true, false));
  Append(0, std::move(popup));
}

// Any one of three things greys it: the scenario has not allowed skipping, it forbids read
// skipping, or the current text does not permit it.
bool ReadSkipGreyed() {
  const SaveStateBlock& b = LiveStateBlock;
  return b.skipAllowed == 0 || b.readSkipForbidden != 0 || !ReadSkipAllowedByText();
}

// Offered while the game waits for a key or a selection, and then only if the window can be erased
// or the system buttons are showing, so that there is something to hide.
bool HideWindowsOffered() {
  const int state = CurrentProcState();
  const bool waiting = state == kProcMsgKeyWait || state == kProcSel || state == kProcSelBtnObj;
  return waiting && (WindowEraseModeNow(1) == 1 || IsSysBtnShown() != 0);
}

// A command with its two sub-items when the confirmations are sub-items, plain otherwise.
void ConfirmedAction(int command, int level) {
  // Value 0 opens the sub-items with none of them checked; -3 is handled before sub-items are
  // looked at and so gives a single plain item.
  SysComAppendItem(command, level, command, Gameexe.tables.sysComMod2 != 0 ? -3 : 0, 0);
}

// The 150 % and 200 % sizes are greyed when they do not fit the desktop. A frame of the two
// standard sizes is not checked unless the game asks for its own size, full-screen switching or
// Direct3D drawing.
void GreyUnfittingScales(int level) {
  const GameexeEarlyConfig& early = Gameexe.early;
  const bool standard = (early.screenWidth == 640 && early.screenHeight == 480) ||
                        (early.screenWidth == 800 && early.screenHeight == 600);
  const bool check = !standard || early.screenSizeMode == 999 || Gameexe.program.altEnterUse == 2 ||
                     early.direct3dWanted != 0;
  // Without the hook there is nothing to compare with, so the sizes stay enabled.
  if (!check || InterpreterShell.fitWindowScale == nullptr) return;
  for (platform::MenuItem& item : *SysComMenu.level[level]) {
    for (platform::MenuItem& sub : item.children) {
      // Undoes the id arithmetic of SysComAppendItem, which leaves the sub-item's index: the fifth
      // sub-item has index 4, the sixth 5. Children of other popups at this level give other
      // numbers and are passed over.
      const int scale = sub.id - kSysComMenuIdValued - 20 * kSysComScreenMode;  // 4 150 %, 5 200 %
      if (scale != 4 && scale != 5) continue;
      // The hook takes the wanted mode minus 1 and answers the mode that fits: asked with 3, an
      // answer of 4 means the 150 % size fits, and anything else greys it.
      if (InterpreterShell.fitWindowScale(scale - 1) != scale) sub.enabled = false;
    }
  }
}

void EnterHeldWait() {
  // The elapsed time is an unsigned difference, so it stays right even if the millisecond counter
  // wraps during the wait.
  const uint32_t start = platform::TimeGetTime();
  while (platform::IsKeyDown(platform::kVkReturn) &&
         platform::TimeGetTime() - start < static_cast<uint32_t>(kEnterWaitMs)) {
    platform::Sleep(kEnterPollMs);
    // The key state follows the events taken; what arrives while Enter is held belongs to the
    // menu's choice and is not handed to the game.
    platform::PumpEvents();
    platform::Event event;
    while (platform::PollEvent(&event)) {
    }
  }
}

void ModalBegin() {
  if (ModalBoxFrame.begin != nullptr) ModalBoxFrame.begin();
  SelectMouseCursorFromInterpreter(LiveStateBlock.mouseCursorNumber, 1);
}

// After a popup: the frame ends, the keys start afresh and the time the popup was open does not
// run the game's clocks or the auto mode.
void ModalEnd() {
  if (ModalBoxFrame.end != nullptr) ModalBoxFrame.end();
  if (InterpreterShell.requestKeyReset != nullptr) InterpreterShell.requestKeyReset();
  AutoTimerRestart = 1;
}

// Position 0 is the game popup and 1 the settings popup; the same number indexes the scenario's
// switches.
void FillWindowMenu(int position) {
  platform::Menu& menu = WindowMenus[position];
  // Emptied before the switch is read, so a popup that is switched off keeps no items from an
  // earlier fill.
  menu.clear();
  const int sw = LiveStateBlock.windowMenuSwitch[position];
  WindowMenuEnabled[position] = sw != 0;
  if (sw == 0) return;
  ClearBuild();
  SetLevel(0, &menu);
  if (position == 0) {
    SysComBuildGameMenu(0);
  } else {
    // The bar's settings popup has separators and its own cancel item, which the settings shown
    // inside the right-click popup do without.
    SysComBuildSettingsMenu(0, 1, 1);
  }
  ClearBuild();
}

}  // namespace

// Called before an item goes in. A separator still pending when the build ends is never written,
// so no menu ends with a line.
void SysComMenuFlushSeparator(int level) {
  if (level < 0 || level >= kSysComMenuLevels) return;
  if (SysComMenu.level[level] != nullptr && SysComMenu.separatorPending[level]) {
    platform::MenuItem separator;
    separator.separator = true;
    SysComMenu.level[level]->push_back(separator);
    SysComMenu.separatorPending[level] = false;
  }
  SysComMenu.empty[level] = false;
}

void SysComMenuRequestSeparator(int level) {
  if (level < 0 || level >= kSysComMenuLevels) return;
  // The request is a flag, not a count, so several requests in a row, as when a whole group is
  // left out, still give one line.
  if (!SysComMenu.empty[level]) SysComMenu.separatorPending[level] = true;
}

void SysComAppendItem(int command, int level, int id, int value, int plain) {
  if (level < 0 || level >= kSysComMenuLevels || SysComMenu.level[level] == nullptr) return;
  if (LiveState(command) == 0) return;
  const bool subItems = plain == 0 && HasSubItems(command);
  // Replaces the caller's value, so a disabled command loses its check mark and its sub-items too.
  if (LiveState(command) == 2) value = -1;
  // Each command owns 20 consecutive ids, one per sub-item: id 5 starts at kSysComMenuIdValued +
  // 100, and its third sub-item is + 102. The system call ids skip this scheme, 3000 becoming
  // 23000 and 3001 becoming 23001.
  const int menuId = id >= 3000 ? 20000 + id : kSysComMenuIdValued + 20 * id;
  const char* caption = Item(command).caption;
  // When the player lets unread text be skipped as well, the item takes the caption for that.
  if (command == kSysComReadSkip && Gameexe.program.readJumpSystemUse == 2 &&
      SystemSave.skipUnread == 1) {
    caption = Gameexe.init.texts.unreadJump;
  }
  if (value < -3) return;
  // The negative values come before the sub-items, so -1, -2 and -3 always make one single item:
  // greyed, checked or plain.
  if (value < 0) {
    Append(level, PlainItem(menuId, caption, value != -1, value == -2));
  } else if (subItems) {
    platform::MenuItem popup = PlainItem(0, caption, true, false);
    for (int i = 0; i < kSysComSubItemCount; ++i) {
      const char* sub = Item(command).subItem[i];
      if (sub[0] == '\0') continue;
      // Ids keep the position in the table even when empty entries are skipped. Value 2 checks
      // index 1; value 0 checks none, as no index is -1.
      popup.children.push_back(PlainItem(menuId + i, sub, true, value - 1 == i));
    }
    Append(level, std::move(popup));
  } else {
    Append(level, PlainItem(menuId, caption, true, value != 0));
  }
}

void SaveSlotSubmenu(int markedSlot) { SlotList(kSysComSave, false, markedSlot); }
void LoadSlotSubmenu(int markedSlot) { SlotList(kSysComLoad, true, markedSlot); }

// Adds everything at level 0, which the caller must have set. Commands with state 0 drop out
// inside the append functions, so the order here is the full menu's order.
void SysComBuildGameMenu(int withSettings) {
  const GameexeProgramConfig& program = Gameexe.program;
  const GameexeTableConfig& tables = Gameexe.tables;
  SysComAppendItem(kSysComReadSkip, 0, kSysComReadSkip,
                   ReadSkipGreyed() ? -1 : (SkipSwitches.readSkipMode != 0 ? -2 : -3), 1);
  SysComAppendItem(kSysComAutoSkip, 0, kSysComAutoSkip, SystemSave.autoReadSkip != 0 ? -2 : -3, 1);
  SysComAppendItem(kSysComAutoMode, 0, kSysComAutoMode, SystemSave.autoMode != 0 ? -2 : -3, 1);
  SysComAppendItem(kSysComHideWindows, 0, kSysComHideWindows, HideWindowsOffered() ? -3 : -1, 1);
  SysComMenuRequestSeparator(0);

  if (program.saveUse != 0) {
    const int withQuick = Gameexe.init.quickSaveDataUse;
    const int saveable = SavePointExists != 0 ? -3 : -1;
    // Three ways to save, in falling priority: the game's own scene, sent as id 3000; the save
    // dialog, sent as the command's ordinary id; or a slot list inside this menu with the newest
    // save checked. Loading below chooses in the same way.
    if (SystemCallSet(program.systemCallSave, program.systemCallSaveMod)) {
      SysComAppendItem(kSysComSave, 0, 3000, saveable, 1);
    } else if (Gameexe.init.saveLoadDlgUse != 0) {
      SysComAppendItem(kSysComSave, 0, kSysComSave, saveable, 1);
    } else {
      SaveSlotSubmenu(FindNewestSaveSlot(withQuick != 0));
    }
    if (SystemCallSet(program.systemCallLoad, program.systemCallLoadMod)) {
      SysComAppendItem(kSysComLoad, 0, 3001, -3, 1);
    } else if (Gameexe.init.saveLoadDlgUse != 0) {
      SysComAppendItem(kSysComLoad, 0, kSysComLoad, -3, 1);
    } else {
      LoadSlotSubmenu(FindNewestSaveSlot(withQuick != 0));
    }
  }

  // With no choice to go back to, the item is greyed and gets no confirmation sub-items.
  if (ChoicePointExists == 0) {
    SysComAppendItem(kSysComPrevSel, 0, kSysComPrevSel, -1, 1);
  } else {
    ConfirmedAction(kSysComPrevSel, 0);
  }

  if (withSettings != 0) {
    SysComMenuRequestSeparator(0);
    if (SystemCallSet(program.systemCallSystem, program.systemCallSystemMod)) {
      Append(0, PlainItem(kSysComMenuIdSystemCall + 2, kSettingsCaption, true, false));
    } else if (tables.sysComMod == 1) {
      // The popup is pushed straight into the list below, past Append, so the due separator has to
      // be put in here.
      SysComMenuFlushSeparator(0);
      platform::Menu settings;
      SetLevel(1, &settings);
      SysComBuildSettingsMenu(1, 1, 0);
      // The list is a local that is about to be moved from and destroyed; the build must not keep
      // pointing at it.
      SysComMenu.level[1] = nullptr;
      if (!settings.empty()) {
        platform::MenuItem popup = PlainItem(0, kSettingsCaption, true, false);
        popup.children = std::move(settings);
        SysComMenu.level[0]->push_back(std::move(popup));
      }
    } else {
      SysComBuildSettingsMenu(0, 0, 0);
    }
  }

  SysComMenuRequestSeparator(0);
  SysComAppendItem(kSysComManual, 0, kSysComManual, -3, 1);
  SysComMenuRequestSeparator(0);
  ConfirmedAction(kSysComReturnToMenu, 0);
  ConfirmedAction(kSysComQuit, 0);
  SysComAppendItem(kSysComCancel, 0, kSysComCancel, -3, 1);
}

void SysComBuildSettingsMenu(int level, int separators, int withCancel) {
  if (level < 0 || level >= kSysComMenuLevels || SysComMenu.level[level] == nullptr) return;
  auto group = [&] {
    if (separators != 0) SysComMenuRequestSeparator(level);
  };
  auto add = [&](int command, int value) { SysComAppendItem(command, level, command, value, 0); };
  const GameexeProgramConfig& program = Gameexe.program;
  const int modeCode =
      InterpreterShell.getWindowModeCode != nullptr ? InterpreterShell.getWindowModeCode() : 1;
  // Stored settings count from 0 and sub-item values from 1, hence the + 1 here and below. Without
  // the hook the mode is taken as 1, which gives value 2 and checks the second sub-item.
  add(kSysComScreenMode, modeCode + 1);
  // Must follow the screen mode's item, since it searches the popups already at this level.
  GreyUnfittingScales(level);
  group();

  const GameexeTableConfig& t = Gameexe.tables;
  if (t.sysComBgm != 0 || t.sysComKoe != 0 || t.sysComPcm != 0 || t.sysComSe != 0) {
    add(kSysComVolume, 0);
  }
  add(kSysComBgmFade, 0);
  // The source is listed only when start-up left the choice between files and CD to the player.
  if (SysMenuShell.bgmCdChoice != nullptr && SysMenuShell.bgmCdChoice() == 3) {
    add(kSysComBgmSource, SystemSave.bgmFromCd + 1);
  }
  add(kSysComKoeMode, SystemSave.koeMode + 1);
  add(kSysComTimeShort, 0);
  // Value 0 checks neither sub-item; otherwise the first is checked when the voice switch is on
  // and the second when it is off.
  add(kSysComCharKoe, program.koeOnOffMenuMod == 0 ? 0 : (SystemSave.koeOnOff[0] != 0 ? 1 : 2));
  group();

  add(kSysComWindowBack, 0);
  add(kSysComWindowFrame, SystemSave.windowFrameType + 1);
  group();

  add(kSysComFont, 0);
  add(kSysComTextSpeed, 0);
  add(kSysComAutoModeSettings, 0);
  group();

  for (int command : {kSysComTextColour, kSysComWeather, kSysComObject1, kSysComObject2}) {
    add(command, SystemSave.shownSwitches[command - kSysComWeather] != 0 ? 1 : 2);
  }
  add(kSysComOriginal1, SystemSave.originalSettings[0] + 1);
  add(kSysComOriginal2, SystemSave.originalSettings[1] + 1);
  group();

  add(kSysComSystemSettings, 0);
  add(kSysComVersion, 0);
  if (withCancel != 0) add(kSysComCancel, 0);
}

// The list is a local handed to the popup once finished. The chosen command runs before ModalEnd,
// so what it opens still belongs to the same modal frame.
int SysComShowPopup(int settingsOnly) {
  ModalBegin();
  platform::Menu root;
  ClearBuild();
  SetLevel(0, &root);
  if (settingsOnly != 0) {
    SysComBuildSettingsMenu(0, 0, 0);
  } else {
    SysComBuildGameMenu(1);
  }
  ClearBuild();
  const int id = platform::ShowPopupMenu(root, platform::GetCursorPosition());
  const int command = SysComOnMenuId(id);
  if (command == kSysComReadSkip) EnterHeldWait();
  ModalEnd();
  LiveStateBlock.clockState.clockOverride = -1;
  return -1;
}

void SysComFillWindowMenu() { FillWindowMenu(0); }
void SysComFillWindowSettingsMenu() { FillWindowMenu(1); }

// Any position other than 0 means the settings popup, which keeps the index within the two
// entries.
const platform::Menu& SysComWindowMenu(int position) { return WindowMenus[position != 0]; }
bool SysComWindowMenuEnabled(int position) { return WindowMenuEnabled[position != 0]; }

int SaveSlotPopup(int load) {
  ModalBegin();
  int result = -1;
  if (Gameexe.init.saveLoadDlgUse != 0) {
    result = SaveLoadDlgRun(load);
  } else {
    const GameexeProgramConfig& program = Gameexe.program;
    const int newest = FindNewestSaveSlot(Gameexe.init.quickSaveDataUse != 0);
    platform::Menu menu;
    auto slotItem = [&](int slot, std::string caption) {
      const bool enabled = load == 0 || GetSaveHeader(slot) != nullptr;
      // Ids are slot + 1 so that 0 stays free for cancel. Slot 0 has id 1 and comes back as 0
      // after the subtraction below, while cancel comes back as -1.
      menu.push_back(PlainItem(slot + 1, caption.c_str(), enabled, slot == newest));
    };
    if (Gameexe.init.quickSaveDataUse != 0) slotItem(program.quickSaveSlot, kQuickLoadCaption);
    for (int slot = 0; slot < program.saveCnt; ++slot) slotItem(slot, SlotCaption(slot));
    menu.push_back(PlainItem(0, kCancelCaption, true, false));
    result = platform::ShowPopupMenu(menu, platform::GetCursorPosition()) - 1;
  }
  ModalEnd();
  return result;
}

// Ends in one of three ways: the player declines and nothing happens, a load is requested, or the
// error is reported and the beep sounds. A restore point is only checked for being ready, while an
// ordinary slot is read here by LoadSaveSlotState.
void SaveSlotLoadFromMenu(int slot) {
  if (slot == kRestorePointChoice || slot == kRestorePointHistory) {
    if (!ConfirmSaveOrLoad(slot, true, true)) return;  // the player declined
    const bool choice = slot == kRestorePointChoice;
    if (choice ? ChoicePointExists != 0 : SaveHistoryLoadReady != 0) {
      // The LOAD state applies the kept image once; a second apply here would rebuild the game
      // twice.
      if (DebugModeFlag != 0) {
        DebugMsgReport(choice ? Item(kSysComPrevSel).caption : SaveHistoryLoadHeadline, nullptr,
                       kDebugMsgNote, choice ? kDebugMsgChoice : kDebugMsgNoCategory);
      }
      RequestLoad(slot, 1, kLoadSound, true);
      return;
    }
  } else {
    const int result = LoadSaveSlotState(slot, true, true, 0);
    if (result == 2) return;  // the player declined
    if (result == 1) {
      RequestLoad(slot, 1, kLoadSound, true);
      return;
    }
  }
  // The text appears in debug mode only; the beep below is given either way.
  if (DebugModeFlag != 0) {
    DebugMsgReport(kLoadErrorHead, kLoadFailedText, kDebugMsgError, kDebugMsgNoCategory);
  }
  PlaySystemSe(kErrorBeep);
}

void SaveSlotCaption(const SaveHeader* header, int slot, char* buffer, int capacity,
                     int withIndex) {
  if (buffer == nullptr || capacity <= 0) return;
  const GameexeProgramConfig& program = Gameexe.program;
  // The width follows the number of slots so that the list lines up: slot 3 reads [3] with 9
  // slots, [03] with 20 and [003] with 100.
  const char* index =
      program.saveCnt <= 9 ? "[%d] " : (program.saveCnt >= 100 ? "[%03d] " : "[%02d] ");
  std::string format = withIndex != 0 ? index : "";
  if (header == nullptr) {
    format += "%s";
    if (withIndex != 0) {
      // The game's text is passed as an argument and not joined to the format, so a percent sign
      // in it is not taken as a conversion.
      FormatString(buffer, capacity, format.c_str(), slot, program.saveNoData);
    } else {
      FormatString(buffer, capacity, format.c_str(), program.saveNoData);
    }
    return;
  }
  // The subtitle may fill its field without a terminator.
  char title[sizeof header->subtitle + 1];
  std::memcpy(title, header->subtitle, sizeof header->subtitle);
  title[sizeof header->subtitle] = '\0';
  const platform::LocalTime& t = header->time;
  // Out-of-range settings are clamped, so -2 acts as 0 and 7 as 3. Bit 0 of the form adds the
  // title and forms 2 and 3 add the year: form 3 gives 2005/04/09(08:05) and then the title.
  const int form = program.saveFormat < 0 ? 0 : (program.saveFormat > 3 ? 3 : program.saveFormat);
  static constexpr const char* kForms[4] = {"%02d/%02d(%02d:%02d)", "%02d/%02d(%02d:%02d) %s",
                                            "%04d/%02d/%02d(%02d:%02d)",
                                            "%04d/%02d/%02d(%02d:%02d) %s"};
  format += kForms[form];
  const int year = t.year, month = t.month, day = t.day, hour = t.hour, minute = t.minute;
  // The arguments must match the conversions in number and order, which is why index and year give
  // four separate calls. The title comes last because forms 0 and 2 have no conversion for it.
  const bool withYear = form >= 2;
  if (withIndex != 0) {
    if (withYear) {
      FormatString(buffer, capacity, format.c_str(), slot, year, month, day, hour, minute, title);
    } else {
      FormatString(buffer, capacity, format.c_str(), slot, month, day, hour, minute, title);
    }
  } else if (withYear) {
    FormatString(buffer, capacity, format.c_str(), year, month, day, hour, minute, title);
  } else {
    FormatString(buffer, capacity, format.c_str(), month, day, hour, minute, title);
  }
}

}  // namespace sf
