// The CG table: which pictures of the game count as seen.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the CG table lands.
void CgTableLoad();
void CgTableFree();

// Marks the CG of that name as seen (flag 1); nothing when the name is not in the table. Not
// built yet.
void CgTableSetFlagByName(int flag, const char* name);

// Whether image loads asked to mark CGs do so: set by the CG-table commands, turned on by the
// reset of the game state.
extern int CgAutoMarkSwitch;

}  // namespace sf
