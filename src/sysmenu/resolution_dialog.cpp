#include "sysmenu/resolution_dialog.h"

namespace sf {

int ResolutionDlgIsCursorOver() { return 0; }  // Stand-in: the resolution dialog
int ResolutionDlgIsActive() { return 0; }      // Stand-in: the resolution dialog
void ResolutionDlgHide() {}                    // Stand-in: the resolution dialog
void ResolutionDlgShow() {}                    // Stand-in: the resolution dialog
void CloseResolutionDialog() {}                // Stand-in: the resolution dialog
int ResolutionDlgIsOpen() { return 0; }        // Stand-in: the resolution dialog
void ResolutionDlgOpen() {}                    // Stand-in: the resolution dialog
void ResolutionDlgOpenIfPending() {}           // Stand-in: the resolution dialog
int ResolutionConfirmDlgProc() { return 0; }   // Stand-in: the resolution dialog
void ResolutionDlgSelectMode() {}              // Stand-in: the resolution dialog
void ResolutionDlgEnableApply() {}             // Stand-in: the resolution dialog

}  // namespace sf
