#include "interpreter/call_stack.h"

namespace sf {

int CallDepth() { return 0; }

}  // namespace sf
