#include "interpreter/save_history.h"

namespace sf {

void AllocSaveHistory() {}
void FreeSaveHistory() {}

int StartSeenState(int, int) { return 0; }  // Stand-in: starting at a scene

}  // namespace sf
