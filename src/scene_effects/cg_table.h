// The CG table: which pictures of the game count as seen.
#pragma once

namespace sf {

void CgTableLoad();
void CgTableFree();

}  // namespace sf
