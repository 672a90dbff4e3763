// The main window's handling of its events.
#pragma once

#include "platform/events.h"

namespace sf {

// Handles one event of the main window.
void MainWndProc(const platform::Event& event);

// 1 when the main window (which also shows the movies) has the keyboard focus.
int IsGameWindowFocused();

}  // namespace sf
