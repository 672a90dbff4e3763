/*
 * Starts, stops, ends, rewinds, saves and restores the animation of child objects. The work is
 * done by functions on a single child record, and the public calls apply them to one child or to
 * all children of a parent on one side. A child with a valid GAN slot is played from that GAN
 * file, any other from the patterns of its own image. Saving and restoring work on a single stored
 * state per child, with a saved mode of -1 meaning that nothing is stored.
 */
#include "objects/children/obj_child_anime.h"

#include "base/clocks.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/pattern_anime.h"
#include "objects/children/obj_children.h"
#include "objects/obj_update.h"

namespace sf {
namespace {

bool HasGan(const ObjChildRecord& child) {
  return child.ganSlot >= 0 && child.ganSlot < kGanFsSlotCount;
}

// Only the clock origin and the ended flag change; the mode and the pattern now shown are left for
// the next update to work from.
void RewindChildRec(ObjChildRecord* child) {
  child->record.anime.ended = 0;
  child->record.anime.startTime = AnimClock;
}

}  // namespace

void StartChildRecAnime(ObjChildRecord* child, int mode, int wait, int ganSet, int ganFirst,
                        int queue, int part, int restoreSaved) {
  ObjectRecord& r = child->record;
  r.type = kObjImage;
  // A hidden child is switched on at once, with the length and delay of its display effect
  // cleared. A child already shown keeps its effect as it is.
  if (r.params.disp != 1) {
    r.params.disp = 1;
    r.effects.disp.length = 0;
    r.effects.disp.delay = 0;
  }
  const ObjAnimeTarget target = ObjRecAnimeTarget(&r);
  // The GAN branch ignores wait, and the pattern branch ignores the set, first pattern, queue,
  // part and restoreSaved arguments.
  if (HasGan(*child)) {
    GanAnimStart(target, r.type, child->ganSlot, r.repPatNo, mode, ganSet, queue, part,
                 restoreSaved, ganFirst);
  } else {
    G00PatAnimStart(target, r.type, child->imageSlot, mode, wait);
  }
}

void StopChildRecAnime(ObjChildRecord* child) {
  int& mode = child->record.anime.animeMode;
  // Modes from kAnimeNone to kAnimeOwnerControl stay as they are; any other becomes
  // kAnimeOwnerControl. The ended flag is not touched.
  if (mode < kAnimeNone || mode > kAnimeOwnerControl) mode = kAnimeOwnerControl;
}

void EndChildRecAnime(ObjChildRecord* child) {
  ObjectRecord& r = child->record;
  // A second call does nothing, so the child is not marked changed again.
  if (r.anime.ended) return;
  const int mode = r.anime.animeMode;
  // Blinks and mouth flaps are first brought to their finishing frame; other modes keep the
  // pattern they have reached.
  if (r.type == kObjImage && (mode == kAnimeEyeBlink || mode == kAnimeMouthFlap)) {
    const ObjAnimeTarget target = ObjRecAnimeTarget(&r);
    if (HasGan(*child)) {
      GanAnimFinish(target, child->ganSlot, r.repPatNo);
    } else {
      G00PatAnimFinish(target, child->imageSlot);
    }
  }
  MarkObjChildChanged(child);
  r.anime.ended = 1;
}

int IsChildRecOneShot(const ObjChildRecord& child) {
  const ObjectRecord& r = child.record;
  const int mode = r.anime.animeMode;
  // Judged by type and mode alone, so a one shot already marked ended still counts until its mode
  // changes.
  return r.type == kObjImage && (mode == kAnimeOneShot || mode == kAnimeOneShotRelease) ? 1 : 0;
}

void SaveChildRecGanAnime(ObjChildRecord* child) {
  ObjectRecord& r = child->record;
  ObjAnimeState& s = r.anime;
  // A state already stored is kept, so of two saves without a restore between them the first one
  // counts.
  if (r.type != kObjImage || !HasGan(*child) || s.savedGanMode != -1) return;
  s.savedGanMode = s.animeMode;
  s.savedGanSet = s.ganSet;
  s.savedGanPattern = s.ganPattern;
  s.savedGanPart = s.ganPart;
  r.savedGanFrame = {r.params.patNo, r.ganPosX, r.ganPosY, r.ganTr, r.ganExtra};
}

void RestoreChildRecGanAnime(ObjChildRecord* child) {
  ObjectRecord& r = child->record;
  ObjAnimeState& s = r.anime;
  if (r.type != kObjImage || !HasGan(*child) || s.savedGanMode == -1) return;
  // The saved pattern is passed as the first pattern, so play resumes inside the set instead of at
  // its beginning.
  GanAnimStart(ObjRecAnimeTarget(&r), r.type, child->ganSlot, r.repPatNo, s.savedGanMode,
               s.savedGanSet, 0, s.savedGanPart, 0, s.savedGanPattern);
  const ObjSavedGanFrame saved = r.savedGanFrame;
  // Written after the start so that the saved frame values win over any the start has set.
  r.params.patNo = saved.pattern;
  r.ganPosX = saved.x;
  r.ganPosY = saved.y;
  r.ganTr = saved.alpha;
  r.ganExtra = saved.extra;
  // Marks the store empty again, which lets the next save take effect.
  s.savedGanMode = -1;
  s.savedGanSet = s.savedGanPattern = s.savedGanPart = 0;
  r.savedGanFrame = {0, 0, 0, 255, 0};
}

void ObjChildStartAnime(int parent, int side, int child, int mode, int wait, int ganSet,
                        int ganFirst, int queue, int part, int restoreSaved) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    StartChildRecAnime(c, mode, wait, ganSet, ganFirst, queue, part, restoreSaved);
  });
}

void ObjChildStopAnime(int parent, int side, int child) {
  ForObjChild(parent, side, child, StopChildRecAnime);
}
void ObjChildStopAnimeAll(int parent, int side) {
  ForEachObjChild(parent, side, StopChildRecAnime);
}
void ObjChildEndAnime(int parent, int side, int child) {
  ForObjChild(parent, side, child, EndChildRecAnime);
}
void ObjChildEndAnimeAll(int parent, int side) { ForEachObjChild(parent, side, EndChildRecAnime); }
void ObjChildRewindAnime(int parent, int side, int child) {
  ForObjChild(parent, side, child, RewindChildRec);
}
void ObjChildRewindAnimeAll(int parent, int side) { ForEachObjChild(parent, side, RewindChildRec); }

int ObjChildCheckAnime(int parent, int side, int child) {
  const ObjChildRecord* c = GetObjChild(parent, side, child);
  return c ? IsChildRecOneShot(*c) : 0;
}

int ObjChildCheckAnimeAll(int parent, int side) {
  const ObjChildTable* table = GetObjChildTable(parent, side);
  if (!table) return 0;
  const ObjChildRecord* children = ObjChildren(*table);
  for (int i = 0; i < table->count; ++i) {
    // The first one shot found settles the answer; a parent without children gives 0.
    if (IsChildRecOneShot(children[i])) return 1;
  }
  return 0;
}

void ObjChildSaveGanAnime(int parent, int side, int child) {
  ForObjChild(parent, side, child, SaveChildRecGanAnime);
}
void ObjChildSaveGanAnimeAll(int parent, int side) {
  ForEachObjChild(parent, side, SaveChildRecGanAnime);
}
void ObjChildRestoreGanAnime(int parent, int side, int child) {
  ForObjChild(parent, side, child, RestoreChildRecGanAnime);
}
// Children with nothing stored are left as they are, so this can also follow saves of single
// children.
void ObjChildRestoreGanAnimeAll(int parent, int side) {
  ForEachObjChild(parent, side, RestoreChildRecGanAnime);
}

}  // namespace sf
