#include "sysmenu/sys_com.h"

namespace sf {

int SystemMenuSwitch = 1;

int WindowBackDialogFlag = 0;
int SysComHideWinRequest = 0;

void WindowBackSampleMake(const uint32_t*, int, int) {}  // Stand-in: the settings dialogs
void WindowBackSampleFree() {}                           // Stand-in: the settings dialogs
int IsSysBtnShown() { return 0; }                        // Stand-in: the system buttons
int SysBtnCurrentSet() { return 0; }                     // Stand-in: the system buttons
int SysBtnHitTest(int) { return 0; }                     // Stand-in: the system buttons
void WindowExBtnStartOpenClose(int, int) {}              // Stand-in: the system buttons
void SysComShowPopup(int) {}                             // Stand-in: the system popup
int SaveSlotPopup(int) { return -1; }                    // Stand-in: the slot list popup
int SysComGetState(int) { return 0; }                    // Stand-in: the system menu
int SysComGetValue(int) { return -1; }                   // Stand-in: the system menu
void SysComExecute(int, int, int) {}                     // Stand-in: the system menu
void SysComSetWindowFrame(int) {}                        // Stand-in: the system menu
void SysComFillWindowMenu() {}                           // Stand-in: the window menu
void SysComFillWindowSettingsMenu() {}                   // Stand-in: the window menu
int MovieMethodDlgShow(int) { return 0; }                // Stand-in: the settings dialogs
int MovieFailedDlgShow() { return 0; }                   // Stand-in: the settings dialogs
int MmxDlgShow() { return 0; }                           // Stand-in: the settings dialogs

}  // namespace sf
