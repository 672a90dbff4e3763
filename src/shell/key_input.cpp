#include "shell/key_input.h"

namespace sf {

InputState Input;

void UpdateKeyInput(int) {}     // Stand-in: key input records
void OnKeyMessage(int, int) {}  // Stand-in: key input records
void BuildKeyIndexMap() {}      // Stand-in: key input records

}  // namespace sf
