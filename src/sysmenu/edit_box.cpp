#include "sysmenu/edit_box.h"

namespace sf {

int EditBoxIsCursorOver() { return 0; }
int EditBoxHasFocus() { return 0; }

}  // namespace sf
