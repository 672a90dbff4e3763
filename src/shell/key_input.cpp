#include "shell/key_input.h"

namespace sf {

void UpdateKeyInput(int) {}
void OnKeyMessage(int, int) {}
void BuildKeyIndexMap() {}

}  // namespace sf
