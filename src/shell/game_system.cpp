#include "shell/game_system.h"

namespace sf {

void ReleaseGameSystem(int) {}

}  // namespace sf
