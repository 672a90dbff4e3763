/*
 * Answers the interpreter's polls of whether the animations or events of objects and their
 * children have finished, by asking the check functions and turning their busy answer into an
 * ended one.
 */
#include "objects/obj_waits.h"

#include "objects/children/obj_child_effects.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_effects.h"
#include "objects/obj_hooks.h"

namespace sf {

int StepObjAnmWait(int side, int object) {
  const auto busy = [&](int s) {
    return object == -1 ? ObjCheckAnimeAll(s) : ObjCheckAnime(object, s);
  };
  return side == -1 ? !busy(0) && !busy(1) : !busy(side);
}

int StepObjChildAnmWait(int parent, int side, int child) {
  return child == -1 ? !ObjChildCheckAnimeAll(parent, side)
                     : !ObjChildCheckAnime(parent, side, child);
}

int StepObjEveWait(int obj1, int obj2, int side, int code, int sub, int key, int* result) {
  // The key is asked before the objects, so a skip ends the wait even while they are still busy.
  if (key != 0 && ObjEngine.waitSkipKey() != 0) {
    *result = 1;
    return 1;
  }
  const bool all = obj1 == -1 && obj2 == -1;
  const auto busy = [&](int s) {
    return all ? ObjCheckEventAll(s, code, sub) : ObjCheckEventRange(obj1, obj2, s, code, sub);
  };
  // While busy, *result stays unwritten, so the caller may read it only after a return of 1.
  if (side == -1 ? busy(0) || busy(1) : busy(side)) return 0;
  *result = 0;
  return 1;
}

int StepObjChildEveWait(int parent, int side, int child1, int child2, int code, int sub, int key,
                        int* result) {
  if (key != 0 && ObjEngine.waitSkipKey() != 0) {
    *result = 1;
    return 1;
  }
  // One -1 alone does not mean all; it goes to the range check as given.
  const int busy = child1 == -1 && child2 == -1
                       ? ObjChildCheckEventAll(parent, side, code, sub)
                       : ObjChildCheckEventRange(parent, side, child1, child2, code, sub);
  if (busy) return 0;
  *result = 0;
  return 1;
}

}  // namespace sf
