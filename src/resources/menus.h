// The menu resources of the main window: 201 (debug mode with the window menu), 202 (debug mode
// without it) and 203 (the window menu outside debug mode), and the source debugger's 204. 200 is
// never loaded.
#pragma once

#include "platform/ui.h"

namespace sf {

constexpr int kMenuDebugFull = 201;
constexpr int kMenuDebug = 202;
constexpr int kMenuPlayer = 203;
constexpr int kMenuSourceDebugger = 204;
// The item of the first two popups that the system command menu replaces.
constexpr int kMenuPlaceholderId = 10076;

// The menu of that id; an empty menu for any other id.
platform::Menu LoadMenuResource(int id);

// The item of that id in the menu or its sub-menus, or null.
platform::MenuItem* FindMenuItemById(platform::Menu& menu, int id);

}  // namespace sf
