// The system settings dialog (341) with the player's remaining options and the sound output
// format, the MMX (350) and Direct3D (352) on/off dialogs, the movie-method dialog (336) and the
// question asked before a movie when the last one did not end (337). Each is modal over the main
// window, centred, and ended only by its buttons: Escape and the close box do nothing.
#pragma once

namespace sf {

// Dialog 341: the option boxes in the order of their system-save fields, the format radios and
// the two buttons.
constexpr int kSystemOptionCount = 10;
constexpr int kSystemOptionIds[kSystemOptionCount] = {20142, 20153, 20164, 20168, 20169,
                                                      20170, 20171, 20172, 20173, 20143};
constexpr int kMonoCursorId = 20142;
constexpr int kNoDimAnimationId = 20153;
constexpr int kShareCpuId = 20164;
constexpr int kConfirmSaveLoadId = 20168;
constexpr int kNoiseFixId = 20169;
constexpr int kKeepVoiceId = 20172;
constexpr int kSkipUnreadId = 20173;
constexpr int kAutoHideSysBtnId = 20143;
constexpr int kSoundFormatCount = 8;
constexpr int kSoundFormatFirstId = 20402;
constexpr int kSystemMmxButtonId = 20283;
constexpr int kSystemMovieButtonId = 20296;
// Dialogs 350, 352 and 336: the radios (on, off; or the three methods) and the two buttons.
constexpr int kOnOffOnId = 20334;
constexpr int kOnOffOffId = 20339;
constexpr int kMovieMethodIds[3] = {20334, 20339, 20344};
constexpr int kDialogConfirmId = 20303;
constexpr int kDialogCancelId = 20052;

void SystemSettingsDlgShow();
// Each answers 0.
int MmxDlgShow();
int D3dDlgShow();
// askMode is 1 from the movie player, where cancel means "do not play" and answers 1; else 0.
int MovieMethodDlgShow(int askMode);
// 1 for "do not play", 0 for "change the method".
int MovieFailedDlgShow();

}  // namespace sf
