// The debug message window (slot 11): the last 256 debug messages as rows, the newest at the
// bottom; P copies a row to the clipboard, O opens its scene's source, the button the output
// settings.
#pragma once

#include "debugger/host/debug_window.h"

namespace sf {

// Adds a message as the newest row of the open window: the oldest row goes, the new row
// (columns head, message, comment; head "" for a message without a scene) is selected and
// scrolled into view.
void DebugMsgWindowAddRow(const char* head, const char* message, const char* comment);

int DebugMsgWindowProc(int slot, const DebugWindowEvent& event);

}  // namespace sf
