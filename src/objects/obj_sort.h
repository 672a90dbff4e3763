// The display order of the objects of a side, and of the children of a parent being drawn: by
// Level, then for sorted objects by Order, Layer and Depth, and for quarter-view objects by their
// place on the screen. Rebuilt every frame at the end of the side's update.
#pragma once

#include <cstdint>

#include "config/gameexe_tables.h"
#include "objects/obj_records.h"

namespace sf {

// A side's drawing order: the first shownCount entries, first drawn first; usedCount objects
// have a type.
struct ObjDispOrderList {
  int32_t order[kObjMaxCount];
  int32_t usedCount;
  int32_t shownCount;
};
extern ObjDispOrderList ObjDispOrder[2];

// The children of the parent being drawn, in drawing order.
struct ObjChildDispOrderList {
  const int32_t* order;
  int32_t count;
};
extern ObjChildDispOrderList ObjChildDispOrder;

// 1 when a lies behind b in quarter view: ay >= by, or QH x |ax - bx| >= QW x |ay - by|.
int IsQuarterViewBehind(int ay, int qw, int qh, int by, int bx, int ax);
// 1 when object p (child p) is drawn after q.
int CompareObjDispSort(int side, int p, int q);
int CompareObjChildDispSort(const ObjChildTable& table, const ObjectSettings& parent, int p, int q);
void BuildObjDispOrder(int side);
// The same order for a caller that knows every record from `end` on to be empty.
void BuildObjDispOrderOf(int side, int end);
void BuildObjChildDispOrder(const ObjChildTable& table, const ObjectSettings& parent);

}  // namespace sf
