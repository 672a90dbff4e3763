#include "interpreter/far_call.h"

namespace sf {

int SpecialCallActive = 0;

int FarCall(InterpContext&, SceneRecord&, int, int, int, int) { return 1; }  // Stand-in: far calls

int SpecialCallKeepFlag = 0;

void LeaveSpecialCall() {}  // Stand-in: special calls

}  // namespace sf
