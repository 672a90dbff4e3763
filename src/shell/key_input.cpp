#include "shell/key_input.h"

namespace sf {

void UpdateKeyInput(int) {}

}  // namespace sf
