#include "scene_effects/cg_table.h"

namespace sf {

void CgTableLoad() {}
void CgTableFree() {}

}  // namespace sf
