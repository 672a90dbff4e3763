// The player's system settings that other subsystems read. Not built yet: the settings dialogs
// and the system save will write them.
#pragma once

namespace sf {

// The player's settings of transitions that the system save does not hold (the
// skip of unread text, the auto mode and its times and the wheel are its fields).
struct PlayerSettingsRecord {
  int clickSkip = 1;          // a click ends a running transition
  int instantTransition = 0;  // transitions end at once
};
extern PlayerSettingsRecord PlayerSettings;

}  // namespace sf
