#include "interpreter/save_points.h"

namespace sf {

void TakeSavePoint(int) {}  // Stand-in: save points
void SetSelPoint(bool) {}   // Stand-in: save points

}  // namespace sf
