// The graphics-stack debug window: one list row per recorded graphics command. Not built yet:
// the rows are stand-ins.
#pragma once

#include "graphics/grp_stack.h"

namespace sf {

// 1 while the graphics-stack window is open.
int IsGrpStackWindowOpen();
// Writes one entry as a list row and selects it.
void SetGrpStackRow(const GrpStackEntry& entry, int row);
// Blanks the row of a popped entry and selects the row before it.
void BlankGrpStackRow(int row);
// Blanks rows n to 127 and selects row n - 1.
void ClearGrpStackRowsFrom(int n);
// Rewrites the whole window from the stack.
void RefreshGrpStackWindow();

}  // namespace sf
