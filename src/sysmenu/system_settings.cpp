#include "sysmenu/system_settings.h"

namespace sf {

PlayerSettingsRecord PlayerSettings;

void SystemSettingsDlgShow() {}            // Stand-in: the system settings dialogs
void D3dDlgShow() {}                       // Stand-in: the system settings dialogs
int MovieMethodDlgShow(int) { return 0; }  // Stand-in: the system settings dialogs
int MovieFailedDlgShow() { return 0; }     // Stand-in: the system settings dialogs
int MmxDlgShow() { return 0; }             // Stand-in: the system settings dialogs

}  // namespace sf
