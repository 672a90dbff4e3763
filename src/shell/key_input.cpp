#include "shell/key_input.h"

namespace sf {

InputState Input;

void UpdateKeyInput(int) {}
void OnKeyMessage(int, int) {}
void BuildKeyIndexMap() {}

}  // namespace sf
