// The debugger's modal dialogs as the menu and the hot keys open them.
#pragma once

namespace sf {

void FileSetCheckDlgShow();  // 308, the file-set file check
// 304, the debug message output settings; 306, the debug settings (its four paths stored when it
// closes, 1). A request while the dialog is open brings it to the front (306 answers 0).
int DebugMsgFilterDlgShow();
int DebugSettingsDlgShow();
// The folder of the scene sources: the ORG folder setting, or while it is empty the game's "org"
// folder when the game carries one (as the demo does), which is used but never stored.
const char* SceneSourcesFolder();
void BgmStatusDlgShow();     // 307, the BGM status
void FlagStatusDlgShow();    // 309, the flag status (F5)
void G00ListDlgShow();       // 310, the G00/PDT file list
void NameRegistryDlgShow();  // 312, the name registration
// 313, the read-flag status (F6; debugger/read_flag_windows.cpp): the flags changed by hand, the
// read-flag information window rebuilt afterwards.
void OpenReadFlagStatus();
void OpenRegistryStatus();   // 314, the registry status (debugger/registry_status.cpp)
void OpenSerialPdtStatus();  // 315, the serial PDT status (debugger/serial_pdt_views.cpp)
void CgStatusDlgShow();      // 355, the CG table status
// 303, the scene select (debugger/scene_select.cpp): 1 when a scene and entry point were chosen
// (stored as the scene choice in the system save), 0 when cancelled or when no scene exists.
int OpenSceneSelect();

}  // namespace sf
