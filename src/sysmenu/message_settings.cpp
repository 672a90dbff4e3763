#include "sysmenu/message_settings.h"

namespace sf {

int WindowBackDialogFlag = 0;

void MsgSettingsDlgShow() {}                             // Stand-in: the message settings dialogs
void TextSpeedDlgShow() {}                               // Stand-in: the message settings dialogs
void WindowBackDlgShow() {}                              // Stand-in: the message settings dialogs
void WindowBackSampleMake(const uint32_t*, int, int) {}  // Stand-in: the message settings dialogs
void WindowBackSampleFree() {}                           // Stand-in: the message settings dialogs

}  // namespace sf
