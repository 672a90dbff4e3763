#include "interpreter/game_load.h"

namespace sf {

void StartSeenState(int, int) {}  // Stand-in: starting at a scene

}  // namespace sf
