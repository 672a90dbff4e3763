// The debug message window: the last 256 debug messages as rows, the newest at the bottom.
#pragma once

namespace sf {

// Not built yet: this keeps its callers correct until the window lands.
// Adds a message as the newest row of the open window: the oldest row goes, the new row
// (columns head, message, comment; head "" for a message without a scene) is selected and
// scrolled into view.
void DebugMsgWindowAddRow(const char* head, const char* message, const char* comment);

}  // namespace sf
