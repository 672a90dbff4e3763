// The screen-mode dialog (329) that stays open beside the running game: the window sizes, the
// full-screen resolution from the display's modes, and how the picture fits a screen of another
// shape. Its modal companions: the advice on the resolution (330), the warning before a change
// (332) and the confirmation after it (331), which counts down and refuses on its own.
#pragma once

#include "base/dialog_utils.h"
#include "platform/ui.h"

namespace sf {

// Dialog 329's controls (its list is base/dialog_utils.h's kResolutionListId).
constexpr int kResolutionApplyId = 20207;
constexpr int kResolutionD3dId = 20538;
constexpr int kResolutionAboutId = 20188;
constexpr int kResolutionWindowIds[5] = {20533, 20536, 20537, 20534, 20535};  // 100, 50, 75,
                                                                              // 150, 200 %
constexpr int kResolutionFitIds[5] = {20253, 20254, 20255, 20256, 20257};
constexpr int kResolutionFitNoteId = 20252;
constexpr int kResolutionFitGroupId = 20570;
constexpr int kResolutionCustomGroupId = 20194;
// The scale and shift rows: label, slider, value text, reset button; vertical then horizontal.
constexpr int kScaleRowIds[2][4] = {{20566, 20564, 20565, 20563}, {20561, 20559, 20560, 20558}};
constexpr int kShiftRowIds[2][4] = {{20293, 20291, 20292, 20290}, {20289, 20287, 20288, 20286}};
constexpr int kResolutionSyncId = 20562;
constexpr int kResolutionShowMessageId = 20531;
constexpr int kResolutionCloseOnAltEnterId = 20021;
constexpr int kResolutionCloseId = 20180;
// Dialog 332's box and dialog 331's controls.
constexpr int kWarningDoNotShowId = 20212;
constexpr int kConfirmOkId = 20076;
constexpr int kConfirmCancelId = 20075;
constexpr int kConfirmBoxId = 20557;
constexpr int kConfirmSizeTextId = 20396;
constexpr int kConfirmCountdownId = 20457;

// Opens dialog 329 modeless (the never-opened mark of the screen settings cleared), or centres
// it when it is open.
void ResolutionDlgOpen();
// The same, only while the full-screen resolution request is pending.
void ResolutionDlgOpenIfPending();
// Show and hide the open dialog around anything modal; nothing while it is closed.
void ResolutionDlgShow();
void ResolutionDlgHide();
// 1 when the open, shown dialog lies under the cursor (its edges included).
int IsCursorOverResolutionDlg();
// Selects the row of the confirmed full-screen size, else of the display's current mode.
void ResolutionDlgSelectMode();
// The apply button enabled only while a row of the list is selected.
void ResolutionDlgEnableApply();
// The display changed: the open dialog is centred, its list filled again (the mark following the
// new mode), the mode selected and the apply button set.
void ResolutionDlgOnDisplayChange();

// The procedures of 329 and 330.
void ResolutionDlgProc(platform::DialogSpec& dialog, const platform::DialogEvent& event);
void ResolutionAboutDlgProc(platform::DialogSpec& dialog, const platform::DialogEvent& event);

// Dialog 332 before a change: 1 to go on, 0 not.
int ResolutionWarningDlgShow();
// Dialog 331 after a change: runs it over the main window and answers its result, 1 confirmed,
// 0 refused (by the player or the countdown).
int ResolutionConfirmDlgProc();

// The shell's small questions: whether the dialog is open, and open and holding the focus;
// closing it (Alt+Enter with its switch, the program's end).
int ResolutionDlgIsOpen();
int ResolutionDlgIsActive();
void CloseResolutionDialog();

}  // namespace sf
