#include "interpreter/save_gate.h"

namespace sf {

void SetTimeWait(int, int) {}                // Stand-in: time waits
void ReportObjSavePointRefusal(int, int) {}  // Stand-in: the save-point gate
// Stand-in: the save-point gate
void SetSavePoint(InterpContext*, SceneRecord*, int, int, const char*, const char*) {}

}  // namespace sf
