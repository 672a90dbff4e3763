/*
 * Carries out the debugger's menu commands and brings the bar's marks and texts up to date.
 * HandleDebugMenuCommand takes a restart first, passes the system command range on, then offers
 * the id to HandleWindowCommand and, if that declines it, to HandleOtherCommand. The handlers here
 * set no check marks: they change SystemSave, the window table or the shell's switches, and
 * UpdateDebugMenuChecks later reads those states back into a copy of the bar. Both kinds of
 * restart, from a point and from the selection, end in DebuggerShell.restartFromSeen.
 */
#include "debugger/host/debug_menu.h"

#include "base/format.h"
#include "base/modal_box.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/flags/flag_windows.h"
#include "debugger/host/debug_window.h"
#include "debugger/host/debugger_shell.h"
#include "graphics/redraw_map.h"
#include "platform/ui.h"
#include "resources/menus.h"
#include "sysmenu/sys_com.h"
#include "sysmenu/sys_com_menu.h"

namespace sf {

DebugSettingMarks DebugSettingChanged = {};

namespace {

constexpr int kCmdRestart = 10041;
constexpr int kCmdSceneSelect = 10042;
constexpr int kCmdFromSelection = 10043;
constexpr int kCmdResetWindows = 10028;
constexpr int kCmdShowAllWindows = 10029;
constexpr int kCmdHideWindows = 10030;
constexpr int kCmdShowAllFlagWindows = 10066;
constexpr int kCmdObjectLevelFirst = 10036;  // to 10039: levels 0 to 3
constexpr int kCmdD3dOff = 10074;
constexpr int kCmdD3dOn = 10075;
constexpr int kCmdMmxOff = 10078;
constexpr int kCmdMmxOn = 10079;
// Used here for the captions alone: a command in this range is matched through a slot's
// menuCommand, and HandleOtherCommand ignores it.
constexpr int kCmdFlagWindowFirst = 10046;  // to 10065: flag windows 0 to 19
constexpr int kFlagWindows = 20;
constexpr int kMenuIdFirst = 10000;
constexpr int kMenuIdLast = 10135;
constexpr int kSysComIdFirst = 20000;
constexpr int kSysComIdLast = 23999;

// The highest scene and entry a restart point may name.
constexpr int kLastScene = 9999;
constexpr int kLastEntry = 99;

// DebugOverlayFlags: the menu's switch of each.
struct OverlaySwitch {
  int id;
  int flag;
};
constexpr OverlaySwitch kOverlaySwitches[] = {
    {10040, 0}, {10033, 2}, {10045, 3}, {10135, 4}, {10031, 5}, {10035, 6},
};
// This entry of debugOverlayFlags holds a level from 0 to 3 instead of an on/off value, which is
// why kOverlaySwitches leaves index 1 out.
constexpr int kOverlayObjectLevel = 1;

// "最初から（Seen%04d）", "最初から（Seen%04d #Z%02d）"
constexpr char kRestartTitle[] = "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7\x81\x69Seen%04d\x81\x6a";
constexpr char kRestartEntryTitle[] =
    "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7\x81\x69Seen%04d #Z%02d\x81\x6a";
// "選択から（Seen%04d #Z%02d）" and its note "※フラグ情報やコール情報が不確定なので、正常に動作
// しません。"
constexpr char kSelectionTitle[] =
    "\x91\x49\x91\xf0\x82\xa9\x82\xe7\x81\x69Seen%04d #Z%02d\x81\x6a";
constexpr char kSelectionNote[] =
    "\x81\xa6\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1\x82\xe2\x83\x52\x81\x5b\x83\x8b\x8f\xee\x95"
    "\xf1\x82\xaa\x95\x73\x8a\x6d\x92\xe8\x82\xc8\x82\xcc\x82\xc5\x81\x41\x90\xb3\x8f\xed\x82\xc9"
    "\x93\xae\x8d\xec\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "すべてのデバッグウィンドウを閉じて、表示座標を初期化します。\n\nよろしいですか？", captioned
// "デバッグウィンドウの初期化"
constexpr char kResetQuestion[] =
    "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x45\x83\x42\x83\x93\x83"
    "\x68\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x81\x41\x95\x5c\x8e\xa6\x8d\xc0\x95\x57\x82\xf0"
    "\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7\x81\x42\n\n\x82\xe6\x82\xeb\x82\xb5\x82\xa2"
    "\x82\xc5\x82\xb7\x82\xa9\x81\x48";
constexpr char kResetCaption[] =
    "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xcc\x8f\x89\x8a"
    "\xfa\x89\xbb";
// "ウィンドウを開く ( F9 )", "ウィンドウを閉じる ( F9 )"
constexpr char kShowWindowsText[] =
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xf0\x8a\x4a\x82\xad ( F9 )";
constexpr char kHideWindowsText[] =
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xe9 ( F9 )";

// Entry 0 is left out of the title: scene 12 with entry 0 reads Seen0012, with entry 3 Seen0012
// #Z03.
void Restart(int scene, int entry) {
  char title[128];
  FormatString(title, entry != 0 ? kRestartEntryTitle : kRestartTitle, scene, entry);
  DebuggerShell.restartFromSeen(title, scene, entry, nullptr);
}

// 10041: lParam names a point to keep (scene 1 to 9999, entry 0 to 99) or forgets the kept one;
// 0 uses the kept one. Without a point the configured start scene.
void RestartFromMenu(std::uint32_t lParam) {
  if (DebuggerShell.shuttingDown() != 0) return;
  int scene = 0, entry = 0;
  bool valid = false;
  if (lParam != 0) {
    // The low half is the scene and the high half the entry: 327800 is 5 * 65536 + 120, so scene
    // 120, entry 5.
    scene = static_cast<int>(lParam & 0xFFFF);
    entry = static_cast<int>(lParam >> 16);
    // The entry needs no lower bound, since the shifted unsigned value cannot be negative.
    valid = scene >= 1 && scene <= kLastScene && entry <= kLastEntry;
    // A refused value such as 65536 (scene 0, entry 1) drops the kept point too, so this restart
    // goes to the start scene and not to the earlier point.
    DebuggerShell.keepRestartPoint(valid ? 1 : 0, scene, entry);
  } else {
    valid = DebuggerShell.keptRestartPoint(&scene, &entry) != 0;
  }
  if (!valid) {
    scene = DebuggerShell.startScene();
    // A refused lParam has left its high half here, so the entry must be cleared along with the
    // scene.
    entry = 0;
  }
  Restart(scene, entry);
}

// Takes the choice from SystemSave unchecked: the callers come here after a -1 test or after the
// scene dialog reported a choice.
void RestartAtSelection() {
  const int scene = SystemSave.sceneChoice[0], entry = SystemSave.sceneChoice[1];
  char title[128];
  FormatString(title, kSelectionTitle, scene, entry);
  DebuggerShell.restartFromSeen(title, scene, entry, kSelectionNote);
}

void SceneSelect() {
  // A result of 0 leaves the running scene alone.
  if (OpenSceneSelect() != 0) RestartAtSelection();
}

// Any nonzero value counts as on and goes to 0. The redraw flag makes the change show on a picture
// that is otherwise unchanged.
void ToggleOverlay(int flag) {
  int& value = SystemSave.debugOverlayFlags[flag];
  value = value != 0 ? 0 : 1;
  FullRedrawFlag = 1;
}

// ToggleDebugWindow would close an open window, so the test makes this open-only. It matters in
// the loops below: while the windows are hidden, the first opening brings back others, and later
// turns must not close those again.
void OpenClosedWindow(int slot) {
  if (DebugWindowTable[slot] == 0) ToggleDebugWindow(slot);
}

// The dialogs of the menu, by id.
struct DialogCommand {
  int id;
  void (*show)();
};
// Captureless lambdas convert to the plain function pointer that the table holds; one with a
// capture would not.
constexpr DialogCommand kDialogCommands[] = {
    {10032, FileSetCheckDlgShow},
    {10034, [] { DebugMsgFilterDlgShow(); }},
    {10044, [] { DebugSettingsDlgShow(); }},
    {10067, BgmStatusDlgShow},
    {10068, FlagStatusDlgShow},
    {10069, G00ListDlgShow},
    {10070, NameRegistryDlgShow},
    {10071, OpenReadFlagStatus},
    {10072, OpenRegistryStatus},
    {10073, OpenSerialPdtStatus},
    {10132, CgStatusDlgShow},
};

// Returns true when the id belongs to a window command, even if the user then answers no, so that
// HandleOtherCommand does not see it.
bool HandleWindowCommand(int id) {
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    // The caller admits ids from 10000 up, so slots whose menuCommand is 0 cannot match.
    if (DebugWindowSlot[slot].menuCommand == id) {
      ToggleDebugWindow(slot);
      return true;
    }
  }
  switch (id) {
    case kCmdResetWindows:
      if (ShowModalBox(kResetQuestion, kResetCaption, platform::MessageBoxKind::kYesNo) ==
          platform::MessageBoxAnswer::kYes) {
        // Closing comes first: it stores each window's placement, which the reset then marks as
        // not stored. The reset also zeroes the handle table, after which CloseDebugWindow would
        // skip the windows still on screen.
        CloseAllDebugWindows();
        ResetDebugWindowPlacements();
      }
      return true;
    case kCmdShowAllWindows:
      for (int slot = 0; slot < kDebugWindowSlots; ++slot) OpenClosedWindow(slot);
      return true;
    case kCmdHideWindows:
      ToggleDebugWindowsHidden();
      return true;
    case kCmdShowAllFlagWindows:
      // Counts down, so flag window 0 is the last to be opened.
      for (int window = kFlagWindows - 1; window >= 0; --window) {
        OpenClosedWindow(FlagWindowSlot(window));
      }
      return true;
    default:
      return false;
  }
}

void HandleOtherCommand(int id) {
  for (const OverlaySwitch& overlay : kOverlaySwitches) {
    if (overlay.id == id) {
      ToggleOverlay(overlay.flag);
      return;
    }
  }
  for (const DialogCommand& dialog : kDialogCommands) {
    if (dialog.id == id) {
      dialog.show();
      return;
    }
  }
  if (id >= kCmdObjectLevelFirst && id < kCmdObjectLevelFirst + 4) {
    // The offset is the level itself: 10038 gives level 2.
    SystemSave.debugOverlayFlags[kOverlayObjectLevel] = id - kCmdObjectLevelFirst;
    FullRedrawFlag = 1;
    return;
  }
  switch (id) {
    case kCmdSceneSelect:
      SceneSelect();
      break;
    case kCmdFromSelection:
      // -1 marks a missing choice; then the scene dialog has to supply one first.
      if (SystemSave.sceneChoice[0] != -1 && SystemSave.sceneChoice[1] != -1) {
        RestartAtSelection();
      } else {
        SceneSelect();
      }
      break;
    case kCmdD3dOff:
    case kCmdD3dOn:
      DebuggerShell.setD3dUse(id == kCmdD3dOn ? 1 : 0);
      // Marked even when the command picks the value already in force; nothing in this unit sets
      // the mark back to 0.
      DebugSettingChanged.d3dChanged = 1;
      break;
    case kCmdMmxOff:
    case kCmdMmxOn:
      DebuggerShell.setMmxUse(id == kCmdMmxOn ? 1 : 0);
      DebugSettingChanged.mmxChanged = 1;
      break;
    default:
      break;
  }
}

// The bars differ in their items, so an id that is not found is passed over.
void SetCheck(platform::Menu& menu, int id, bool checked) {
  if (platform::MenuItem* item = FindMenuItemById(menu, id)) item->checked = checked;
}

void SetText(platform::Menu& menu, int id, const char* text) {
  if (platform::MenuItem* item = FindMenuItemById(menu, id)) item->captionSjis = text;
}

// The bar's first two popups (menus 201 and 203) take the system command menu's popups.
void FillSystemCommandPopups(platform::Menu& menu) {
  if (Gameexe.program.windowMenuUse == 0) return;
  const int bar = DebuggerShell.mainMenuId();
  if (bar != kMenuDebugFull && bar != kMenuPlayer) return;
  // The menus must be filled before SysComWindowMenu reads them below.
  SysComFillWindowMenu();
  SysComFillWindowSettingsMenu();
  for (int position = 0; position < 2 && position < static_cast<int>(menu.size()); ++position) {
    platform::MenuItem& popup = menu[static_cast<std::size_t>(position)];
    const platform::Menu& filled = SysComWindowMenu(position);
    // An empty menu is greyed even when the system command menu reports it enabled.
    popup.enabled = SysComWindowMenuEnabled(position) && !filled.empty();
    // A popup keeps an item so that it stays a popup while it is greyed.
    popup.children = filled.empty() ? LoadMenuResource(kMenuDebugFull)[position].children : filled;
  }
}

}  // namespace

void HandleDebugMenuCommand(int id, std::uint32_t lParam) {
  // Stands before the menu test, so a restart works without a menu bar.
  if (id == kCmdRestart) {
    RestartFromMenu(lParam);
    return;
  }
  if (DebuggerShell.mainMenuId() == 0) return;
  if (id >= kSysComIdFirst && id <= kSysComIdLast) {
    SysComOnMenuId(id);
    return;
  }
  if (id < kMenuIdFirst || id > kMenuIdLast) return;
  if (!HandleWindowCommand(id)) HandleOtherCommand(id);
}

void UpdateDebugMenuChecks() {
  if (DebuggerShell.mainMenuId() == 0 || platform::CurrentMenuBar().empty()) return;
  // Works on a copy; nothing shows until SetMenuBar puts it back at the end.
  platform::Menu menu = platform::CurrentMenuBar();
  const int mmx = DebuggerShell.mmxUse();
  const int d3d = DebuggerShell.d3dUse();
  // Each pair is tested by value, so a setting other than 0 or 1 leaves both items unchecked.
  SetCheck(menu, kCmdMmxOn, mmx == 1);
  SetCheck(menu, kCmdMmxOff, mmx == 0);
  SetCheck(menu, kCmdD3dOn, d3d == 1);
  SetCheck(menu, kCmdD3dOff, d3d == 0);
  const int level = SystemSave.debugOverlayFlags[kOverlayObjectLevel];
  for (int i = 0; i < 4; ++i) SetCheck(menu, kCmdObjectLevelFirst + i, level == i);
  for (const OverlaySwitch& overlay : kOverlaySwitches) {
    SetCheck(menu, overlay.id, SystemSave.debugOverlayFlags[overlay.flag] != 0);
  }
  for (int window = 0; window < kFlagWindows; ++window) {
    // A window without a title keeps the caption its item already has.
    if (const char* title = FlagWindowTitle(window))
      SetText(menu, kCmdFlagWindowFirst + window, title);
  }
  // The text names what the next press does, so hidden windows give the text for opening.
  SetText(menu, kCmdHideWindows,
          SystemSave.debugWindowsHidden != 0 ? kShowWindowsText : kHideWindowsText);
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    const int id = DebugWindowSlot[slot].menuCommand;
    // Slots without a menu command have id 0 and no item to mark.
    if (id != 0) SetCheck(menu, id, DebugWindowTable[slot] != 0);
  }
  FillSystemCommandPopups(menu);
  platform::SetMenuBar(menu);
}

}  // namespace sf
