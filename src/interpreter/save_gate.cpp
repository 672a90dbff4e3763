#include "interpreter/save_gate.h"

namespace sf {

void SetTimeWait(int, int) {}                // Stand-in: time waits
void ReportObjSavePointRefusal(int, int) {}  // Stand-in: the save-point gate

}  // namespace sf
