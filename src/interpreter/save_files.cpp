#include "interpreter/save_files.h"

namespace sf {

void ClearSaveHeaderCache() {}

int LoadSaveSlotState(int, int, int, int) { return 0; }  // Stand-in: loading a save slot

}  // namespace sf
