#include "shell/window_mode.h"

namespace sf {

void UpdateMenuBarByCursor() {}
void ApplyWindowMode() {}
void StepDisplayChangeTimers() {}
void ConfirmDisplayChange() {}

}  // namespace sf
