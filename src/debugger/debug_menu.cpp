#include "debugger/debug_menu.h"

namespace sf {

void HandleDebugMenuCommand(int, std::uint32_t) {}  // Stand-in: the debug menu
void UpdateDebugMenuChecks() {}                     // Stand-in: the debug menu

}  // namespace sf
