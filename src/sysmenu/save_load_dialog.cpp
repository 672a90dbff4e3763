#include "sysmenu/save_load_dialog.h"

namespace sf {

int SaveLoadDlgRun(int) { return -1; }  // Stand-in: the save/load list dialog

}  // namespace sf
