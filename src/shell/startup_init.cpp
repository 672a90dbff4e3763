#include "shell/startup_init.h"

namespace sf {

int DebugModeFlag = 0;

}  // namespace sf
