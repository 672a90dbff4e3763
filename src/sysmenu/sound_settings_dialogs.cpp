#include "sysmenu/sound_settings_dialogs.h"

namespace sf {

void VolumeDlgShow() {}     // Stand-in: the sound settings dialogs
void BgmFadeDlgShow() {}    // Stand-in: the sound settings dialogs
void KoeCharDlgShow() {}    // Stand-in: the sound settings dialogs
void TimeShortDlgShow() {}  // Stand-in: the sound settings dialogs

}  // namespace sf
