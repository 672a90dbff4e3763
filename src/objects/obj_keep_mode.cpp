/*
 * Setters for three per-object words, and queries that look up a pattern's size or origin in the
 * loaded image. A single-object setter does nothing when GetObjRecord finds no record; the range
 * forms let OrderObjRange order and check the ends, then call the single form for each number,
 * both ends included. The queries take the type and pattern number from the record but the slot
 * from the work.
 */
#include "objects/obj_keep_mode.h"

#include "graphics/g00_fs.h"
#include "objects/anm_anime.h"
#include "objects/obj_records.h"

namespace sf {

// The keep mode lives in a table outside the records, so the null check is also what keeps a bad
// number from indexing ObjKeepMode.
void ObjSetKeepMode(int object, int mode) {
  ObjectRecord* front = GetObjRecord(object, 0);
  if (front == nullptr) return;
  ObjKeepMode[object] = mode;
  front->waipCopy = 0;
}

void ObjSetKeepModeRange(int object1, int object2, int mode) {
  int count = 0;
  if (OrderObjRange(&object1, &object2, &count) == 0) return;
  for (int object = object1; object <= object2; ++object) ObjSetKeepMode(object, mode);
}

void ObjSetKeepModeAll(int mode) {
  for (int object = 0; object < ObjCount(); ++object) ObjSetKeepMode(object, mode);
}

void ObjSetWaipCopy(int object, int side, int value) {
  if (ObjectRecord* record = GetObjRecord(object, side)) record->waipCopy = value;
}

void ObjSetWaipCopyRange(int object1, int object2, int side, int value) {
  int count = 0;
  if (OrderObjRange(&object1, &object2, &count) == 0) return;
  for (int object = object1; object <= object2; ++object) ObjSetWaipCopy(object, side, value);
}

void ObjSetSaveChild(int object, int side, int value) {
  if (ObjectRecord* record = GetObjRecord(object, side)) record->saveChild = value;
}

void ObjSetSaveChildRange(int object1, int object2, int side, int value) {
  int count = 0;
  if (OrderObjRange(&object1, &object2, &count) == 0) return;
  for (int object = object1; object <= object2; ++object) ObjSetSaveChild(object, side, value);
}

namespace {

// The types whose imageSlot belongs to the G00Fs table. An ANM object's slot counts in another
// table, so the queries must test the type before they use the slot.
bool HasG00Patterns(int type) {
  return type == kObjImage || type == kObjWeather || type == kObjNumber || type == kObjParent ||
         type == kObjThumbnail;
}

}  // namespace

void ObjGetPatSize(int object, int side, int pattern, int* width, int* height) {
  *width = 0;
  *height = 0;
  const ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  const int slot = GetObjWork(object, side)->imageSlot;
  int w = 0;
  int h = 0;
  if (HasG00Patterns(r->type)) {
    G00FsGetCellSize(slot, pattern == -1 ? r->params.patNo : pattern, &w, &h);
  } else if (r->type == kObjAnm) {
    if (pattern == -1) pattern = r->anime.animeMode == kAnimeOwnerControl ? r->anime.anmFrame : 0;
    AnmGetFrameSize(slot, pattern, &w, &h);
  }
  // Both results are set or neither: a cell of 40 by 0 leaves 0, 0.
  if (w <= 0 || h <= 0) return;
  *width = w;
  *height = h;
}

void ObjGetPatOrigin(int object, int side, int pattern, int* x, int* y) {
  *x = 0;
  *y = 0;
  const ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr || !HasG00Patterns(r->type)) return;
  G00FsGetPatternOrigin(GetObjWork(object, side)->imageSlot,
                        pattern == -1 ? r->params.patNo : pattern, x, y);
}

}  // namespace sf
