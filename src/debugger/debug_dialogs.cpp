#include "debugger/debug_dialogs.h"

namespace sf {

void FileSetCheckDlgShow() {}    // Stand-in: the file-set file check dialog
void DebugMsgFilterDlgShow() {}  // Stand-in: the debug message output filter dialog
void DebugSettingsDlgShow() {}   // Stand-in: the debug settings dialog
void BgmStatusDlgShow() {}       // Stand-in: the BGM status dialog
void G00ListDlgShow() {}         // Stand-in: the G00/PDT file list dialog
void NameRegistryDlgShow() {}    // Stand-in: the name registration dialog
void OpenReadFlagStatus() {}     // Stand-in: the read-flag status dialog
void OpenRegistryStatus() {}     // Stand-in: the registry status dialog
void OpenSerialPdtStatus() {}    // Stand-in: the serial PDT status dialog

}  // namespace sf
