#include "debugger/debug_menu.h"

namespace sf {

void HandleDebugMenuCommand(int, std::uint32_t) {}
void UpdateDebugMenuChecks() {}

}  // namespace sf
