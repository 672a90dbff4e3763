#include "interpreter/save_history.h"

namespace sf {

void AllocSaveHistory() {}
void FreeSaveHistory() {}

}  // namespace sf
