// The debugger's part of the main menu.
#pragma once

#include <cstdint>

namespace sf {

// Not built yet: these keep their callers correct until the debug menu lands.
// Every main-menu command that the window's own handler does not take, among them the restart
// (10041) that a second start forwards.
void HandleDebugMenuCommand(int id, std::uint32_t lParam);
// Sets the check marks of the debug menu items.
void UpdateDebugMenuChecks();

}  // namespace sf
