// Command module 1:30, the screen commands. Not built yet: only what the graphics commands ask of
// it stands in.
#pragma once

namespace sf {

// 1 while the screen commands hide the message windows for the display commands of this frame.
int ScreenWindowHideFlag();
// 1 while a capture or a save thumbnail drawn into a bank refuses save points (until the graphics
// stack is initialised); a background shown again then still counts as a change.
int ScreenSavePointBlocked();

}  // namespace sf
