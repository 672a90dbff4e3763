#include "debugger/debug_dialogs.h"

namespace sf {

void OpenReadFlagStatus() {}   // Stand-in: the read-flag status dialog
void OpenSerialPdtStatus() {}  // Stand-in: the serial PDT status dialog

}  // namespace sf
