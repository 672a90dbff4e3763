#include "graphics/grp_stack.h"

namespace sf {

void GrpStackRestore() {}  // Stand-in: the graphics command stack

}  // namespace sf
