#include "sysmenu/resolution_dialog.h"

namespace sf {

int ResolutionDlgIsCursorOver() { return 0; }
int ResolutionDlgIsActive() { return 0; }
void ResolutionDlgHide() {}
void ResolutionDlgShow() {}
void CloseResolutionDialog() {}

}  // namespace sf
