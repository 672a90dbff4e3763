// The system commands: the 32 numbered commands the player reaches through the system menu, the
// menu bar, the system buttons and the scenario, their states and values, and what each does.
#pragma once

#include <cstdint>

#include "interpreter/flow/sys_menu_hooks.h"

namespace sf {

// The commands by number.
enum SysComNo : int {
  kSysComSave = 0,
  kSysComLoad = 1,
  kSysComTextSpeed = 2,
  kSysComWindowBack = 3,
  kSysComVolume = 4,
  kSysComScreenMode = 5,
  kSysComSystemSettings = 6,
  kSysComUndefined = 7,
  kSysComKoeMode = 8,
  kSysComFont = 9,
  kSysComBgmFade = 10,
  kSysComBgmSource = 11,
  kSysComWindowFrame = 12,
  kSysComAutoModeSettings = 13,
  kSysComPrevSel = 14,
  kSysComCharKoe = 15,
  kSysComVersion = 16,
  kSysComWeather = 17,
  kSysComObject1 = 18,
  kSysComObject2 = 19,
  kSysComTextColour = 20,
  kSysComOriginal1 = 21,
  kSysComOriginal2 = 22,
  kSysComTimeShort = 23,
  kSysComManual = 24,
  kSysComReadSkip = 25,
  kSysComAutoMode = 26,
  kSysComAutoSkip = 27,
  kSysComReturnToMenu = 28,
  kSysComQuit = 29,
  kSysComCancel = 30,
  kSysComHideWindows = 31,
};
// The two dialogs reached only by number.
constexpr int kSysComMovieMethodDialog = -10000;
constexpr int kSysComMmxDialog = -10001;

// Menu-item ids: 20001 + 20 x command + sub-item; 21000 + slot saves and 22000 + slot loads a
// slot; 23000, 23001 and 23002 hand save, load and the settings to the scenario's system call.
constexpr int kSysComMenuIdValued = 20001;
constexpr int kSysComMenuIdSave = 21000;
constexpr int kSysComMenuIdLoad = 22000;
constexpr int kSysComMenuIdSystemCall = 23000;

// The state of command n: 0 not shown, 1 usable, 2 greyed; 0 outside 0..31.
int SysComGetState(int n);
// The value of a valued command; -1 for the others and outside 0..31.
int SysComGetValue(int n);
// Performs command n with a value (a sub-item or the scenario's value).
void SysComDispatch(int n, int value);
// The scenario's entry: runs the settings commands (inside the modal frame where they open a
// dialog); with onlySelectable, only when the command's state is 1.
void SysComExecute(int n, int value, int onlySelectable);
// Performs a menu-item id; the command number for the valued ids, else -1.
int SysComOnMenuId(int id);
// Command 12: the player's window frame 0..7, the frames of every window reloaded.
void SysComSetWindowFrame(int type);

}  // namespace sf
