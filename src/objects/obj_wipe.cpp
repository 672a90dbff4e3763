/*
 * Moves objects between their two sides for a screen transition and counts record changes for the
 * debugger. PrepareObjWaipCopy has to run before FlipObjSides, since it fills back sides that the
 * flip then moves to the front; CheckObjWipeChange only reads. ObjKeepMode steers these three, and
 * the flip clears it for each object it moves. The watch works in two calls: flag 0 stores the
 * records in the Watch blocks, and a later call with another flag compares against them and raises
 * ObjWatchCounts.
 */
#include "objects/obj_wipe.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "objects/obj_effects.h"
#include "objects/obj_hooks.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "objects/obj_waits.h"

namespace sf {

ObjWatchCountsRecord ObjWatchCounts;

namespace {

const ObjectSettings& Settings(int object) { return Gameexe.tables.objectSettings[object]; }

// The watch's snapshots: every object record of both sides, and the records of the watched
// parent's children with how many were taken.
struct ObjWatchSnapshots {
  MemBlock objects;   // kObjMaxCount x 2 ObjectRecord
  MemBlock children;  // kObjWatchChildMax ObjectRecord
  int childCount;
};
ObjWatchSnapshots Watch;

// Only the record's own bytes are compared; a change inside a block that the record merely refers
// to does not show.
bool Differs(const ObjectRecord& a, const ObjectRecord& b) {
  return std::memcmp(&a, &b, sizeof(ObjectRecord)) != 0;
}

// The children the debugger watches, at most kObjWatchChildMax of them; null when none.
ObjChildRecord* WatchedChildren(int* side, int* count) {
  int object = -1;
  if (ObjEngine.watchedChildParent(&object, side) == 0) return nullptr;
  const ObjectWork* work = GetObjWork(object, *side);
  if (!work) return nullptr;
  ObjChildRecord* children = ObjChildren(work->children);
  *count = std::min(work->children.count, kObjWatchChildMax);
  return children;
}

}  // namespace

void PrepareObjWaipCopy() {
  for (int i = 0; i < ObjCount(); ++i) {
    const ObjectRecord& front = *GetObjRecord(i, 0);
    // An occupied back is left alone, or the copy would replace what the transition brings.
    if (front.waipCopy != 0 && front.type != kObjNone && GetObjRecord(i, 1)->type == kObjNone &&
        ObjKeepMode[i] == 0) {
      CopyObj(i, i, 1, 0, 0);
    }
  }
}

int CheckObjWipeChange(int level) {
  for (int i = 0; i < ObjCount(); ++i) {
    if (GetObjRecord(i, 1)->type != kObjNone) return 1;
    if (GetObjRecord(i, 0)->type != kObjNone &&
        (Settings(i).level <= level || ObjKeepMode[i] != 0)) {
      return 1;
    }
  }
  return 0;
}

void FlipObjSides() {
  const int level = ObjEngine.wipeObjectLevel();
  for (int i = 0; i < ObjCount(); ++i) {
    ObjectRecord* front = GetObjRecord(i, 0);
    ObjectRecord* back = GetObjRecord(i, 1);
    ObjectWork* frontWork = GetObjWork(i, 0);
    ObjectWork* backWork = GetObjWork(i, 1);
    const ObjectSettings& s = Settings(i);
    // An object stays untouched only when all three hold. One at or below the level with an empty
    // back goes on, takes that empty back as its front and so disappears.
    if (s.level > level && back->type == kObjNone && ObjKeepMode[i] == 0) continue;
    // Weather and parents are not tracked by the redraw rectangles.
    if (front->type == kObjWeather || front->type == kObjParent) RequestFullRedraw();
    // The front has to be released before the assignment below overwrites its references.
    ReleaseAndResetObj(front, frontWork, s.initMod != 0 || ObjKeepMode[i] == 2);
    // Every block, table and slot reference of the back now belongs to the front; the back is
    // emptied without freeing what it handed over.
    *front = *back;
    *frontWork = *backWork;
    ObjKeepMode[i] = 0;
    ResetObjRecordAndWork(back, backWork, s.initMod != 0 ? 1 : 0);
  }
}

int IsObjSpaceKeyShown() {
  for (int i = 0; i < ObjCount(); ++i) {
    const ObjectSettings& s = Settings(i);
    const ObjectRecord& r = *GetObjRecord(i, 0);
    // disp can be 0 while an effect is still running, so a nonzero effect length counts as shown
    // too.
    if (s.spaceKey != 0 && r.type != kObjNone &&
        (r.params.disp != 0 || r.effects.disp.length != 0) &&
        IsObjSwitchedOn(s.objOnOff, s.weatherOnOff) != 0) {
      return 1;
    }
  }
  return 0;
}

void WatchObjChanges(int flag) {
  const int count = ObjCount();
  if (Watch.objects.handle == 0) {
    // Without a snapshot there is nothing to compare with, so only flag 0 allocates the block.
    if (flag != 0) return;
    MemAlloc(Watch.objects, kObjMaxCount * 2 * static_cast<int>(sizeof(ObjectRecord)), "OBJWATCH");
  }
  ObjectRecord* snapshot = Watch.objects.As<ObjectRecord>();
  for (int i = 0; i < count; ++i) {
    for (int side = 0; side < 2; ++side) {
      const ObjectRecord& record = *GetObjRecord(i, side);
      // The two sides of an object lie next to each other: object 5 has its front at 10 and its
      // back at 11.
      ObjectRecord& copy = snapshot[i * 2 + side];
      if (flag == 0) {
        std::memcpy(&copy, &record, sizeof copy);  // padding too, as the comparison reads it
      } else if (Differs(record, copy)) {
        ++ObjWatchCounts.objects[i][side];
      }
    }
  }
}

void WatchObjChildChanges(int flag) {
  int side = 0;
  int count = 0;
  ObjChildRecord* children = WatchedChildren(&side, &count);
  if (!children) return;
  if (flag == 0) {
    if (Watch.children.handle == 0) {
      MemAlloc(Watch.children, kObjWatchChildMax * static_cast<int>(sizeof(ObjectRecord)),
               "OBJCHILDWATCH");
    }
    ObjectRecord* snapshot = Watch.children.As<ObjectRecord>();
    for (int c = 0; c < count; ++c) {
      std::memcpy(&snapshot[c], &children[c].record, sizeof(ObjectRecord));
    }
    Watch.childCount = count;
    return;
  }
  if (Watch.children.handle == 0) return;
  const ObjectRecord* snapshot = Watch.children.As<ObjectRecord>();
  // Only children present both now and at the snapshot are compared: with 8 then and 5 now, the
  // first 5.
  for (int c = 0; c < std::min(count, Watch.childCount); ++c) {
    if (Differs(children[c].record, snapshot[c])) ++ObjWatchCounts.children[c][side];
  }
}

void FreeObjWatchSnapshots() {
  MemFree(Watch.objects);
  MemFree(Watch.children);
  Watch.childCount = 0;
}

}  // namespace sf
