// The player's system settings that other subsystems read. Not built yet: the settings dialogs
// and the system save will write them.
#pragma once

namespace sf {

// System settings 21 and 22, "汎用設定１" and "汎用設定２": values the game gives its own meaning.
extern int GeneralSetting1;
extern int GeneralSetting2;

// The player's settings of skipping, auto mode and input.
struct PlayerSettingsRecord {
  int skipUnreadText = 0;     // read skip also skips text not read yet
  int clickSkip = 1;          // a click ends a running transition
  int instantTransition = 0;  // transitions end at once
  int noWaitText = 0;         // text appears at once
  int autoMode = 0;           // message key waits end by themselves
  int autoCharTime = 0;       // auto mode: ms per character shown
  int autoExtraTime = 0;      // auto mode: ms on top
  int wheelAdvance = 0;       // turning the wheel down ends a message key wait
};
extern PlayerSettingsRecord PlayerSettings;

}  // namespace sf
