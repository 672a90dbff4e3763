// The two background slots and the 32 hik preload buffers, whose settings and names the save
// state block keeps. Not built yet: every function here is a stand-in.
#pragma once

namespace sf {

// After a load: both background slots reloaded from their restored settings.
void HaikeiRestoreAfterLoad();
// After a load: every hik preload buffer reloaded by its restored name.
void HaikeiBufReloadAll();

}  // namespace sf
