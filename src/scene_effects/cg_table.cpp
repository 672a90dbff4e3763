#include "scene_effects/cg_table.h"

namespace sf {

void CgTableLoad() {}
void CgTableFree() {}

int CgAutoMarkSwitch = 1;

// Stand-in: the CG table fills it.
void CgTableSetFlagByName(int, const char*) {}

}  // namespace sf
