#include "objects/obj_wipe.h"

namespace sf {

void PrepareObjWaipCopy() {}  // Stand-in: the objects' transition sides
void FlipObjSides() {}        // Stand-in: the objects' transition sides

}  // namespace sf
