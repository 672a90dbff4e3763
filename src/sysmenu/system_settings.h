// The player's system settings that other subsystems read, and the system settings, Direct3D,
// movie-method and MMX dialogs. Not built yet: the settings dialogs and the system save will write
// the record; the openers are stand-ins.
#pragma once

namespace sf {

// The player's settings of transitions that the system save does not hold (the
// skip of unread text, the auto mode and its times and the wheel are its fields).
struct PlayerSettingsRecord {
  int clickSkip = 1;          // a click ends a running transition
  int instantTransition = 0;  // transitions end at once
};
extern PlayerSettingsRecord PlayerSettings;

void SystemSettingsDlgShow();
void D3dDlgShow();
// The movie-method dialog (askMode 1 from the movie player; 1 when the player cancelled there)
// and the MMX setting dialog, both modal over the main window.
int MovieMethodDlgShow(int askMode);
// The failed-movie dialog, asked before a movie when the last one did not end: 1 for "do not
// play", 0 for "change the method".
int MovieFailedDlgShow();
int MmxDlgShow();

}  // namespace sf
