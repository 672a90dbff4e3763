// The modeless resolution dialog of the full-screen mode.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the dialog lands.
// 1 when the dialog is open and the cursor lies inside it.
int ResolutionDlgIsCursorOver();
// 1 when the dialog is open and active.
int ResolutionDlgIsActive();
// Hide and show the open dialog again around modal boxes; nothing while it is closed.
void ResolutionDlgHide();
void ResolutionDlgShow();
// Closes the dialog when it is open.
void CloseResolutionDialog();
// Whether the dialog is open; opening it modeless.
int ResolutionDlgIsOpen();
void ResolutionDlgOpen();
// Opens the dialog (or centres it when open) when a full-screen resolution change is pending.
void ResolutionDlgOpenIfPending();
// Runs the modal confirmation of a display change, which counts down; 1 when the player
// confirmed in time.
int ResolutionConfirmDlgProc();
// Refresh the dialog's selection and its apply button after a confirmation.
void ResolutionDlgSelectMode();
void ResolutionDlgEnableApply();

}  // namespace sf
