#include "debugger/debug_dialogs.h"

namespace sf {

void DebugMsgFilterDlgShow() {}  // Stand-in: the debug message output filter dialog
void DebugSettingsDlgShow() {}   // Stand-in: the debug settings dialog
void OpenReadFlagStatus() {}     // Stand-in: the read-flag status dialog
void OpenSerialPdtStatus() {}    // Stand-in: the serial PDT status dialog

}  // namespace sf
