#include "shell/mouse_cursor.h"

namespace sf {

void HandleSetCursor() {}

}  // namespace sf
