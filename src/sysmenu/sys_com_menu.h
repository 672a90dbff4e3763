// The system command menu: the right-click popup and the menu bar's two popups built from the
// system commands, the save and load slot lists with their captions, and the load of a slot
// chosen in a menu.
#pragma once

#include "config/gameexe_tables.h"
#include "interpreter/saves/save_files.h"
#include "platform/ui.h"

namespace sf {

// The menu under construction: the item list of each level (level 0 the root popup or the bar's
// popup being refilled, level 1 the settings sub-menu), whether anything was appended at a level
// since the last separator decision, and whether a separator is due before its next item. It
// lives only while a menu is built.
constexpr int kSysComMenuLevels = 10;
struct SysComMenuBuild {
  platform::Menu* level[kSysComMenuLevels] = {};
  bool empty[kSysComMenuLevels] = {};
  bool separatorPending[kSysComMenuLevels] = {};
};
extern SysComMenuBuild SysComMenu;

// Puts a due separator at level and marks the level as no longer empty.
void SysComMenuFlushSeparator(int level);
// A separator before the next item of level, when something stands at the level already.
void SysComMenuRequestSeparator(int level);
// Appends command's item at level: value -1 greyed, -2 checked, -3 plain; 0 or more a checked
// item (value non-zero) or, with sub-items and plain 0, a popup of them with sub-item value - 1
// checked. id 3000 and above is 20000 + id, else the command's valued menu id.
void SysComAppendItem(int command, int level, int id, int value, int plain);
// The save and load lists at level 0 with markedSlot checked (-1 none).
void SaveSlotSubmenu(int markedSlot);
void LoadSlotSubmenu(int markedSlot);
void SysComBuildGameMenu(int withSettings);
void SysComBuildSettingsMenu(int level, int separators, int withCancel);

// The right-click popup at the pointer; settingsOnly shows only the settings. Returns -1.
int SysComShowPopup(int settingsOnly);
// Refill the menu bar's game popup and settings popup (greyed while the scenario's switch is
// off); the bar itself belongs to the window menu.
void SysComFillWindowMenu();
void SysComFillWindowSettingsMenu();
// The popups the two fills built, for the window menu's bar; an empty list while greyed.
const platform::Menu& SysComWindowMenu(int position);
// Whether the bar's popup at position is enabled.
bool SysComWindowMenuEnabled(int position);

// The scenario's quick slot choice: the slot, or -1 when none was chosen.
int SaveSlotPopup(int load);
// Loads a slot chosen in a menu or the list dialog, or one of the two restore points.
void SaveSlotLoadFromMenu(int slot);
// A slot's caption into buffer (capacity bytes, cut on a character boundary); header null for an
// empty slot.
void SaveSlotCaption(const SaveHeader* header, int slot, char* buffer, int capacity, int withIndex);

}  // namespace sf
