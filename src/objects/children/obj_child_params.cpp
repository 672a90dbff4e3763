#include "objects/children/obj_child_params.h"

#include <utility>

#include "objects/obj_effects.h"
#include "objects/obj_records.h"

namespace sf {

void ObjChildSetPatNo(int, int, int, int) {}  // Stand-in: the child parameter family
void ObjChildSetDisp(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                     int, int, int, int) {}  // Stand-in: the child parameter family
void ObjChildSetPos(int, int, int, int, int, int, int, int) {
}  // Stand-in: the child parameter family
void ObjChildSetScrollRate(int, int, int, int, int) {}  // Stand-in: the child parameter family
void ObjChildSetFilterRect(int, int, int, int, int, int, int) {
}  // Stand-in: the child parameter family
void ObjChildSetText(int, int, int, const char*) {}  // Stand-in: the child parameter family
// Stand-in: the child parameter family
void ObjChildSetPosX(int, int, int, int, int, int, int) {}
// Stand-in: the child parameter family
void ObjChildSetPosY(int, int, int, int, int, int, int) {}
void ObjChildAddPos(int, int, int, int, int) {}  // Stand-in: the child parameter family
void ObjChildAddPosX(int, int, int, int) {}      // Stand-in: the child parameter family
void ObjChildAddPosY(int, int, int, int) {}      // Stand-in: the child parameter family
// Stand-in: the child parameter family
void ObjChildSetRepPos(int, int, int, int, int, int, int, int, int) {}
// Stand-in: the child parameter family
void ObjChildSetRepPosX(int, int, int, int, int, int, int, int) {}
// Stand-in: the child parameter family
void ObjChildSetRepPosY(int, int, int, int, int, int, int, int) {}
void ObjChildAddRepPos(int, int, int, int, int, int) {}     // Stand-in: the child parameter family
void ObjChildAddRepPosX(int, int, int, int, int) {}         // Stand-in: the child parameter family
void ObjChildAddRepPosY(int, int, int, int, int) {}         // Stand-in: the child parameter family
void ObjChildSetTr(int, int, int, int, int, int, int) {}    // Stand-in: the child parameter family
void ObjChildSetMono(int, int, int, int, int, int, int) {}  // Stand-in: the child parameter family
// Stand-in: the child parameter family
void ObjChildSetDispArea(int, int, int, int, int, int, int, int, int, int) {}
void ObjChildSetScrollRateY(int, int, int, int) {}  // Stand-in: the child parameter family
void ObjChildSetOrder(int, int, int, int) {}        // Stand-in: the child parameter family
void ObjChildSetQView(int, int, int, int) {}        // Stand-in: the child parameter family
void ObjChildSetHeight(int, int, int, int, int, int, int) {
}  // Stand-in: the child parameter family
void ObjChildAddHeight(int, int, int, int) {}  // Stand-in: the child parameter family
void ObjChildSetNumber(int, int, int, int) {}  // Stand-in: the child parameter family
// Stand-in: the child parameter family
void ObjChildSetNumberStyle(int, int, int, int, int, int, int, int) {}
void ObjChildGetFileName(int, int, int, MemBlock*) {}     // Stand-in: the child parameter family
void ObjChildGetGanFileName(int, int, int, MemBlock*) {}  // Stand-in: the child parameter family

// Stand-in: the child parameter family
int ObjChildRangeCount(int* child1, int* child2, int parent, int side, int* count) {
  if (*child1 > *child2) std::swap(*child1, *child2);
  const ObjectWork* work = GetObjWork(parent, side);
  if (work == nullptr || work->children.count <= 0) return 0;
  if (*child1 < 0 || *child2 >= work->children.count) return 0;
  *count = *child2 - *child1 + 1;
  return 1;
}

}  // namespace sf
