#include "debugger/debug_dialogs.h"

namespace sf {

void OpenReadFlagStatus() {}  // Stand-in: the read-flag status dialog

}  // namespace sf
