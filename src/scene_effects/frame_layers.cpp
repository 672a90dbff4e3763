#include "scene_effects/frame_layers.h"

namespace sf {

void StepSerialPdtChannel(int, int, int) {}  // Stand-in: serial-image animations
void HikCopyAnimState(int, int) {}           // Stand-in: hik animation

}  // namespace sf
