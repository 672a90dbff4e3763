#include "scene_effects/backgrounds.h"

namespace sf {

void HaikeiRestoreAfterLoad() {}  // Stand-in: background slots
void HaikeiBufReloadAll() {}      // Stand-in: hik preload buffers

}  // namespace sf
