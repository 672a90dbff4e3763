// The objects' part in a screen transition (the front side is shown; the back side is what the
// transition brings), the whole-set questions other subsystems ask, and the debugger's watch of
// record changes.
#pragma once

#include <cstdint>

#include "objects/obj_record.h"

namespace sf {

// At a transition's start: every front object kept through transitions (WaipCopy) whose back is
// empty and that is not kept otherwise is copied to its back side, so that it survives the flip.
void PrepareObjWaipCopy();
// 1 when a transition of that object level would change some object: one with a back side, or a
// front one at or below the level or kept.
int CheckObjWipeChange(int level);
// At a transition's finish: the objects at or below its object level, and those with a back side
// or a keep mode, take their back side as their front; the back side starts empty.
void FlipObjSides();

// The most children of one parent the child watch compares.
constexpr int kObjWatchChildMax = 1000;

// Counted by the watch for the object-information debugger: one count per object and side, and
// per child of the watched parent and side, of the frames in which its record changed.
struct ObjWatchCountsRecord {
  uint32_t objects[kObjMaxCount][2];
  uint32_t children[kObjWatchChildMax][2];
};
extern ObjWatchCountsRecord ObjWatchCounts;

// Flag 0 takes a snapshot of every object record of both sides; flag 1 compares each with it
// and counts those that differ.
void WatchObjChanges(int flag);
// The same for the children of the parent the debugger watches (the first 1,000 children).
void WatchObjChildChanges(int flag);
// The snapshot blocks are freed (game-system release).
void FreeObjWatchSnapshots();

}  // namespace sf
