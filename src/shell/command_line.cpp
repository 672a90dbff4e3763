#include "shell/command_line.h"

namespace sf {

int CommandLineDebugOff = 0;
int CommandLineDebugOn = 0;

}  // namespace sf
