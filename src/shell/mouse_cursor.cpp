#include "shell/mouse_cursor.h"

namespace sf {

void HandleSetCursor() {}
void ReleaseCursorClip() {}
void ResetMouseCursorState() {}
void ClearMouseCursorIcons() {}
void LoadMouseCursors() {}
void FreeMouseCursorIcons() {}

}  // namespace sf
