#include "debugger/grp_stack_window.h"

namespace sf {

int IsGrpStackWindowOpen() { return 0; }           // Stand-in: the graphics-stack window
void SetGrpStackRow(const GrpStackEntry&, int) {}  // Stand-in: the graphics-stack window
void BlankGrpStackRow(int) {}                      // Stand-in: the graphics-stack window
void ClearGrpStackRowsFrom(int) {}                 // Stand-in: the graphics-stack window
void RefreshGrpStackWindow() {}                    // Stand-in: the graphics-stack window

}  // namespace sf
