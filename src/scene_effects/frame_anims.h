// Serial-PDT frame animations: the frame slots and channels live in the save state block. Not
// built yet: a stand-in.
#pragma once

namespace sf {

// After a load: the frame slots reloaded by their restored names, and every channel in use with
// a current frame marked to be drawn again.
void SerialPdtReloadAll();

}  // namespace sf
