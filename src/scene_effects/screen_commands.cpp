#include "scene_effects/screen_commands.h"

namespace sf {

int ScreenWindowHideFlag() { return 0; }    // Stand-in: the screen command module
int ScreenSavePointBlocked() { return 0; }  // Stand-in: the screen command module

}  // namespace sf
