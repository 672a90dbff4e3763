/*
 * Holds the debug-mode switch and the command-line overrides, starting at 0.
 */
#include "base/debug_mode.h"

namespace sf {

int DebugModeFlag = 0;
int CommandLineDebugOff = 0;
int CommandLineDebugOn = 0;

}  // namespace sf
