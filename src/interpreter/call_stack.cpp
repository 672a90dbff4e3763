#include "interpreter/call_stack.h"

namespace sf {

// Stand-in: the call-stack operations fill it.
void NoteCurrentPosition(InterpContext&, int, int) {}

}  // namespace sf
