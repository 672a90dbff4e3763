#include "objects/obj_keep_mode.h"

#include "objects/obj_records.h"

namespace sf {

// Stand-in: the keep mode and record flags
void ObjSetKeepMode(int object, int mode) {
  ObjectRecord* front = GetObjRecord(object, 0);
  if (front == nullptr) return;
  ObjKeepMode[object] = mode;
  front->waipCopy = 0;
}

// Stand-in: the keep mode and record flags
void ObjSetKeepModeRange(int object1, int object2, int mode) {
  int count = 0;
  if (OrderObjRange(&object1, &object2, &count) == 0) return;
  for (int object = object1; object <= object2; ++object) ObjSetKeepMode(object, mode);
}

// Stand-in: the keep mode and record flags
void ObjSetKeepModeAll(int mode) {
  for (int object = 0; object < ObjCount(); ++object) ObjSetKeepMode(object, mode);
}

// Stand-in: the keep mode and record flags
void ObjSetWaipCopy(int object, int side, int value) {
  if (ObjectRecord* record = GetObjRecord(object, side)) record->waipCopy = value;
}

// Stand-in: the keep mode and record flags
void ObjSetWaipCopyRange(int object1, int object2, int side, int value) {
  int count = 0;
  if (OrderObjRange(&object1, &object2, &count) == 0) return;
  for (int object = object1; object <= object2; ++object) ObjSetWaipCopy(object, side, value);
}

// Stand-in: the keep mode and record flags
void ObjSetSaveChild(int object, int side, int value) {
  if (ObjectRecord* record = GetObjRecord(object, side)) record->saveChild = value;
}

// Stand-in: the keep mode and record flags
void ObjSetSaveChildRange(int object1, int object2, int side, int value) {
  int count = 0;
  if (OrderObjRange(&object1, &object2, &count) == 0) return;
  for (int object = object1; object <= object2; ++object) ObjSetSaveChild(object, side, value);
}

}  // namespace sf
