#include "scene_effects/shaking.h"

namespace sf {

void StopAllLayerShakes() {}  // Stand-in: layer shakes
void ScreenQuakeClear() {}    // Stand-in: the screen quake

}  // namespace sf
