#include "scene_effects/frame_anim_draw.h"

namespace sf {

void SerialPdtDrawSide(int, int, int, int) {}  // Stand-in: the frame animations on screen
void SerialPdtPushGrpStack(int, int) {}        // Stand-in: the frame animations on screen

}  // namespace sf
