// The debugger's part of the main window's menu bar: the check marks and texts set as the bar
// opens, and the commands the shell's own handler leaves over.
#pragma once

#include <cstdint>

namespace sf {

// Every main-menu command that the window's own handler does not take, among them the restart
// (10041) that F1 and a second start ask for: lParam holds entry << 16 | scene, 0 for the kept
// restart point.
void HandleDebugMenuCommand(int id, std::uint32_t lParam);
// Sets the check marks and texts of the bar's items and refills the system command popups.
void UpdateDebugMenuChecks();

// The Direct3D and MMX use switches the menu set since start-up, for the registry status dialog.
struct DebugSettingMarks {
  int d3dChanged;
  int mmxChanged;
};
extern DebugSettingMarks DebugSettingChanged;

}  // namespace sf
