// The sound settings dialogs: the volumes with their switches (342), the music lowered while a
// voice plays (328), the voices of each character (333) and the time-shortened voices (334).
// Each is titled with its system command's caption, centred, and ended only by its OK button;
// what a slider does is heard at once.
#pragma once

namespace sf {

// Dialog 342: the rows' sliders (20398 to 20401), play boxes and labels.
constexpr int kVolumeFirstSliderId = 20398;
constexpr int kVolumePlayIds[4] = {20142, 20153, 20164, 20168};
constexpr int kVolumeFirstLabelId = 20526;
// Dialog 328.
constexpr int kBgmFadeUseId = 20330;
constexpr int kBgmFadeNotUseId = 20331;
constexpr int kBgmFadeSliderId = 20398;
// Dialog 333: the character boxes in their order and the two buttons.
constexpr int kKoeCharBoxes = 32;
constexpr int kKoeCharBoxIds[kKoeCharBoxes] = {
    20142, 20153, 20164, 20168, 20169, 20170, 20171, 20172, 20173, 20143, 20144,
    20145, 20146, 20147, 20148, 20149, 20150, 20151, 20152, 20154, 20155, 20156,
    20157, 20158, 20159, 20160, 20161, 20162, 20163, 20165, 20166, 20167};
constexpr int kKoeCharAllOnId = 20018;
constexpr int kKoeCharAllOffId = 20017;
// Dialog 334.
constexpr int kTimeShortReadId = 20142;
constexpr int kTimeShortAutoId = 20153;
constexpr int kTimeShortReplayId = 20164;
constexpr int kTimeShortUseId = 20334;
constexpr int kTimeShortNotUseId = 20339;
constexpr int kTimeShortNoteId = 20522;
constexpr int kTimeShortSliderId = 20397;
constexpr int kTimeShortSpeedTextId = 20411;

void VolumeDlgShow();
void BgmFadeDlgShow();
// Opens nothing when no character's voice can be switched.
void KoeCharDlgShow();
void TimeShortDlgShow();

// Copies a Shift-JIS text into destination (capacity bytes, terminated, cut on a character
// boundary) with its name references ("＊" or "％" and a full-width capital) replaced by the
// names.
void ExpandNameRefs(const char* source, char* destination, int capacity);

}  // namespace sf
