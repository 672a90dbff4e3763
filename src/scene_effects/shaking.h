// Layer shakes and the screen quake. Not built yet: every function here is a stand-in.
#pragma once

namespace sf {

void StopAllLayerShakes();
// Stops the screen quake.
void ScreenQuakeClear();

}  // namespace sf
