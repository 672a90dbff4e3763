// The sound settings dialogs: volumes, the music lowering, character voices and time-shortened
// voices. Not built yet: the openers are stand-ins.
#pragma once

namespace sf {

void VolumeDlgShow();
void BgmFadeDlgShow();
void KoeCharDlgShow();
void TimeShortDlgShow();

}  // namespace sf
