// Far calls and the special calls started from menus, buttons and mouse areas.
#pragma once

namespace sf {

// 1 from entering a special call until leaving it; special calls do not nest.
extern int SpecialCallActive;

}  // namespace sf
