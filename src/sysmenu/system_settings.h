// The player's system settings that other subsystems read. Not built yet: the settings dialogs
// and the system save will write them.
#pragma once

namespace sf {

// System settings 21 and 22, "汎用設定１" and "汎用設定２": values the game gives its own meaning.
extern int GeneralSetting1;
extern int GeneralSetting2;

}  // namespace sf
