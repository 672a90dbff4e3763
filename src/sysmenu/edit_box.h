// The scenario's text input boxes.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the text input boxes land.
// 1 when the cursor lies over any of the 16 text input boxes.
int EditBoxIsCursorOver();
// 1 when one of the text input boxes has the keyboard focus.
int EditBoxHasFocus();

}  // namespace sf
