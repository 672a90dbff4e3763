#include "sysmenu/sysmenu_hooks.h"

namespace sf {

SysMenuShellHooks SysMenuShell{};

}  // namespace sf
