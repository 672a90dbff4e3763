#include "scene_effects/frame_anims.h"

namespace sf {

void SerialPdtReloadAll() {}  // Stand-in: serial-PDT frame animations

}  // namespace sf
