// The save/load list dialog. Not built yet: its opener is a stand-in.
#pragma once

namespace sf {

// Shows every slot in a list for saving (load 0) or loading; the chosen slot, -1 when cancelled.
int SaveLoadDlgRun(int load);

}  // namespace sf
