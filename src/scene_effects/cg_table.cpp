#include "scene_effects/cg_table.h"

namespace sf {

void CgTableLoad() {}  // Stand-in: the CG table
void CgTableFree() {}  // Stand-in: the CG table

int CgAutoMarkSwitch = 1;

// Stand-in: the CG table fills it.
void CgTableSetFlagByName(int, const char*) {}

}  // namespace sf
