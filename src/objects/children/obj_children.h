// The children of a parent object (type 8): finding a child by (parent, side, child) with the
// reports a developer sees for bad numbers, clearing and resetting children, creating them from
// files, save thumbnails or a type, sharing the parent's image, replacing a child's file,
// following a file set each frame, and copying children.
#pragma once

#include "objects/obj_records.h"

namespace sf {

// What the child reports remember over a run (never reset by the engine): the errors shown and
// the last pair reported, and the boxes of a parent without an image.
struct ObjChildReportState {
  int errorCount;
  int lastParent;
  int lastChild;
  int noImageBoxes;
};
extern ObjChildReportState ObjChildReports;
constexpr ObjChildReportState kObjChildReportsAtStart{0, -1, -1, 0};

// The child of (parent, side, child); null after ReportObjChildError when the parent number is
// bad, the parent has no children or the child number lies outside them.
ObjChildRecord* GetObjChild(int parent, int side, int child);
// The children of a parent; null after a report with child 0 when the parent is bad or has none.
ObjChildTable* GetObjChildTable(int parent, int side);
// A range of children in either order, ordered in place. Null after a report with child 0 when
// the parent is bad, has no children or the range does not lie among them.
ObjChildTable* GetObjChildRange(int parent, int side, int* child1, int* child2);

// visit runs on the child, on every child of a range from the smaller number up, or on every
// child of the parent; bad numbers are reported as above and visit nothing.
template <typename F>
void ForObjChild(int parent, int side, int child, F&& visit) {
  if (ObjChildRecord* c = GetObjChild(parent, side, child)) visit(c);
}
template <typename F>
void ForObjChildRange(int parent, int side, int child1, int child2, F&& visit) {
  if (ObjChildTable* table = GetObjChildRange(parent, side, &child1, &child2)) {
    for (int i = child1; i <= child2; ++i) visit(&ObjChildren(*table)[i]);
  }
}
template <typename F>
void ForEachObjChild(int parent, int side, F&& visit) {
  if (ObjChildTable* table = GetObjChildTable(parent, side)) {
    for (int i = 0; i < table->count; ++i) visit(&ObjChildren(*table)[i]);
  }
}

// In debug mode names what is wrong with a parent, its table or a child number: at most three
// times a run and never twice in a row for the same parent and child.
void ReportObjChildError(int parent, int side, int child);
// A child that should share its parent's image found none (logged; at most three boxes a run).
void ReportObjChildNoParentImage(int parent, int child);

// The change counter set past the one last drawn, so that the child is drawn again.
void MarkObjChildChanged(ObjChildRecord* child);

// Clears: full also when the parent's InitMod is set. Without full the parameters, animation
// state and per-type parameters stay; effects, motions, GAN frame values and button words go.
void ClearObjChild(int parent, int side, int child, int full);
void ClearObjChildAll(int parent, int side, int full);
// The record forms: the references and texts released, then the reset.
void ClearObjChildRecord(ObjChildRecord* child, int full);
void ResetObjChildRecord(ObjChildRecord* child, int full);
// The kind, names and slots to none and the descriptor to its start (its counter kept); no
// reference is dropped.
void ResetObjChildWork(ObjChildRecord* child);
void ResetObjChildParams(int parent, int side, int child);
void ResetObjChildParamsAll(int parent, int side);
void ResetObjChildRepParams(int parent, int side, int child);
void ResetObjChildRepParamsAll(int parent, int side);
// The child's references on its image (and GAN) given back; the slots become -1.
void ReleaseObjChildImage(ObjChildRecord* child);
void ReleaseObjChildFiles(ObjChildRecord* child);

// n fresh children, each reset in full (nothing for n <= 0).
void AllocObjChildTable(int n, ObjChildTable* table);

// Creation. A load takes a GAN and a file set as an object's load does, but only images; an
// empty name of type 0, 1 or 6 shares the parent's image and GAN.
void LoadObjChildFile(int parent, int side, int child, int requestedType, const char* name,
                      int tone, const char* ganName, const char* setName);
// A new image for a child of type 0, 1, 2, 5, 6, 7 or 8, which keeps its parameters and GAN.
void ReplaceObjChildFile(int parent, int side, int child, const char* name, int tone);
// The thumbnail of save n (0..256); a missing save leaves the child cleared.
void CreateObjChildThumbnail(int parent, int side, int child, int saveSlot, int type);
// A file-less child (3 filter, 4 text).
void CreateObjChildOfType(int parent, int side, int child, int type);

// Record level of the creation (no validation). TakeParentImage answers 0 when the parent has no
// image or follows a file set.
int TakeParentImage(int type, ObjChildRecord* child, const ObjectRecord& parent,
                    const ObjectWork& parentWork);
void SetObjChildKindAndImage(int requestedType, int type, int slot, ObjChildRecord* child,
                             const char* name, int tone);
// Type 0 is stored as 1.
void SetObjChildKind(ObjChildRecord* child, int requestedType, int type, int tone);
void SetObjChildGanName(ObjChildRecord* child, const char* name);
void SetObjChildFileSetName(ObjChildRecord* child, const char* name);
void ClearObjChildKind(ObjChildRecord* child);

// Per frame, for a child bound to a file set: follows the set's selector.
void StepObjChildFileSet(ObjChildRecord* child);

// Copies. CopyObjChild does nothing, and reports nothing, unless both children exist; a child
// copied onto itself is left as it is.
void CopyObjChild(int parent, int side, int child, int sourceParent, int sourceSide,
                  int sourceChild);
void CopyObjChildInto(int parent, int side, int child, ObjChildTable* destination,
                      const ObjChildTable* source, int sourceChild);
// The destination (the table of parent and side) becomes a copy of every child of the source.
void CopyObjChildTable(const ObjChildTable* source, ObjChildTable* destination, int parent,
                       int side);

}  // namespace sf
