/*
 * Controls the animation of objects, each addressed by number and side, or of a whole side at
 * once. The object functions look up the record and pass it, with the slots kept in its
 * ObjectWork, to the record functions, which pick the pattern, GAN or ANM player from the record's
 * type and GAN slot. Except when starting, a parent's call goes to its children instead. The calls
 * share the state in the record's anime field: the mode, the ended flag, the start time and a
 * single saved GAN state, where savedGanMode -1 means nothing is saved.
 */
#include "objects/obj_anime_control.h"

#include "base/clocks.h"
#include "graphics/pattern_anime.h"
#include "objects/anm_anime.h"
#include "objects/bust_shots.h"
#include "objects/children/obj_child_anime.h"
#include "objects/children/obj_children.h"
#include "objects/obj_records.h"
#include "objects/obj_update.h"

namespace sf {

namespace {

bool IsOneShot(int mode) { return mode == kAnimeOneShot || mode == kAnimeOneShotRelease; }

// Each child of a parent, or the child report when the parent has no table.
template <class F>
void ForEachChild(int object, int side, F&& f) {
  // The work is used without a null test, so the object and side must already be valid; ForSide
  // sees to that.
  const ObjChildTable& table = GetObjWork(object, side)->children;
  ObjChildRecord* children = ObjChildren(table);
  if (children == nullptr) {
    ReportObjChildError(object, side, 0);
    return;
  }
  for (int i = 0; i < table.count; ++i) f(children[i]);
}

// The member for every object of a side.
void ForSide(int side, void (*member)(int, int)) {
  // The lambdas passed in below use GetObjRecord without a null test and so depend on this check
  // and on the loop's bounds.
  if (side != 0 && side != 1) return;
  for (int object = 0; object < ObjCount(); ++object) member(object, side);
}

}  // namespace

// A record of a type other than image or ANM is only made visible, and so is an ANM record when
// anm is negative.
void StartRecAnime(ObjectRecord* r, int imageSlot, int ganSlot, int mode, int anm, int wait,
                   int ganSet, int ganFirst, int queue, int part, int restoreSaved) {
  // The display effect loses its length and delay only when the record was not yet shown; one
  // already visible keeps them.
  if (r->params.disp != 1) {
    r->params.disp = 1;
    r->effects.disp.length = 0;
    r->effects.disp.delay = 0;
  }
  const ObjAnimeTarget t = ObjRecAnimeTarget(r);
  if (r->type == kObjImage) {
    if (ganSlot == -1) {
      G00PatAnimStart(t, r->type, imageSlot, mode, wait);
    } else {
      GanAnimStart(t, r->type, ganSlot, r->repPatNo, mode, ganSet, queue, part, restoreSaved,
                   ganFirst);
    }
  } else if (r->type == kObjAnm && anm >= 0) {
    AnmStart(t, imageSlot, anm, r->type, mode);
  }
}

// An image and an ANM record end up in different modes, but both modes are in the early return, so
// a second stop changes nothing. The ended flag is left alone.
void StopRecAnime(ObjectRecord* r) {
  const int mode = r->anime.animeMode;
  if (mode == kAnimeError || mode == kAnimeStopped || mode == kAnimeOwnerControl) return;
  if (r->type == kObjImage) r->anime.animeMode = kAnimeOwnerControl;
  if (r->type == kObjAnm) r->anime.animeMode = kAnimeStopped;
}

// Only eye blinks and mouth flaps are finished through their player; other modes just get the
// flag. Since ended is tested first, repeated calls raise changeCount once.
void EndRecAnime(ObjectRecord* r, int imageSlot, int ganSlot, DisplayParams* d) {
  ObjAnimeState& s = r->anime;
  if (s.ended == 1) return;
  const bool blinkOrMouth = s.animeMode == kAnimeEyeBlink || s.animeMode == kAnimeMouthFlap;
  if (blinkOrMouth && r->type == kObjImage) {
    const ObjAnimeTarget t = ObjRecAnimeTarget(r);
    if (ganSlot == -1) {
      G00PatAnimFinish(t, imageSlot);
    } else {
      GanAnimFinish(t, ganSlot, r->repPatNo);
    }
  } else if (blinkOrMouth && r->type == kObjAnm) {
    AnmFinish(imageSlot, &s);
  }
  s.ended = 1;
  ++d->changeCount;
}

void SaveRecGanAnime(ObjectRecord* r, int ganSlot) {
  ObjAnimeState& s = r->anime;
  // An outstanding save is never overwritten: after saving pattern 3, starting another animation
  // and saving again, a restore still goes back to 3.
  if (r->type != kObjImage || ganSlot == -1 || s.savedGanMode != -1) return;
  s.savedGanMode = s.animeMode;
  s.savedGanSet = s.ganSet;
  s.savedGanPattern = s.ganPattern;
  s.savedGanPart = s.ganPart;
  r->savedGanFrame = {r->params.patNo, r->ganPosX, r->ganPosY, r->ganTr, r->ganExtra};
}

// Needs a saved state and a GAN slot. RestoreRecGanAnime tests for both; RestoreGanAnimeOf leaves
// that to its caller.
void RestoreGanAnime(ObjectRecord* r, int ganSlot) {
  ObjAnimeState& s = r->anime;
  GanAnimStart(ObjRecAnimeTarget(r), r->type, ganSlot, r->repPatNo, s.savedGanMode, s.savedGanSet,
               0, s.savedGanPart, 0, s.savedGanPattern);
  // The saved frame is written after the start, so that whatever the start puts in these fields
  // does not replace it.
  const ObjSavedGanFrame& saved = r->savedGanFrame;
  r->params.patNo = saved.pattern;
  r->ganPosX = saved.x;
  r->ganPosY = saved.y;
  r->ganTr = saved.alpha;
  r->ganExtra = saved.extra;
  // Frees the saved state, so that the next save is accepted again.
  s.savedGanMode = -1;
  r->savedGanFrame = {0, 0, 0, 255, 0};
}

void RestoreRecGanAnime(ObjectRecord* r, int ganSlot) {
  if (r->type != kObjImage || ganSlot == -1 || r->anime.savedGanMode == -1) return;
  RestoreGanAnime(r, ganSlot);
}

// The record does not hold its GAN slot, so its owner is found by comparing addresses with every
// object on both sides and their direct children. A pointer that matches none does nothing.
void RestoreGanAnimeOf(void* record) {
  auto* r = static_cast<ObjectRecord*>(record);
  for (int object = 0; object < ObjCount(); ++object) {
    for (int side = 0; side < 2; ++side) {
      ObjectWork* w = GetObjWork(object, side);
      if (r == GetObjRecord(object, side)) {
        RestoreGanAnime(r, w->ganSlot);
        return;
      }
      ObjChildRecord* children = ObjChildren(w->children);
      for (int i = 0; children != nullptr && i < w->children.count; ++i) {
        if (r == &children[i].record) {
          RestoreGanAnime(r, children[i].ganSlot);
          return;
        }
      }
    }
  }
}

// A parent is not handed on here: its own record is shown, and no child is started.
void ObjStartAnime(int object, int side, int mode, int anm, int wait, int ganSet, int ganFirst,
                   int queue, int part, int restoreSaved) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  const ObjectWork* w = GetObjWork(object, side);
  StartRecAnime(r, w->imageSlot, w->ganSlot, mode, anm, wait, ganSet, ganFirst, queue, part,
                restoreSaved);
}

void ObjStopAnime(int object, int side) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  if (r->type == kObjParent) {
    ObjChildStopAnimeAll(object, side);
  } else if (r->anime.animeMode != kAnimeNone) {
    StopRecAnime(r);
  }
}
void ObjStopAnimeAll(int side) { ForSide(side, ObjStopAnime); }

void ObjEndAnime(int object, int side) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  if (r->type == kObjParent) {
    ObjChildEndAnimeAll(object, side);
    return;
  }
  ObjectWork* w = GetObjWork(object, side);
  // A bust shot ends with its eye open and its mouth closed.
  if (r->type == kObjBustShot && r->anime.ended == 0) BustShotResetParts(r, w);
  // Has to come after the bust shot reset, whose condition needs ended to be 0; this call sets it
  // to 1.
  EndRecAnime(r, w->imageSlot, w->ganSlot, &w->disp);
}
void ObjEndAnimeAll(int side) {
  ForSide(side, [](int object, int side) {
    if (GetObjRecord(object, side)->type != kObjParent) {
      ObjEndAnime(object, side);
      return;
    }
    ForEachChild(object, side, [](ObjChildRecord& c) {
      if (c.record.anime.ended == 0) EndChildRecAnime(&c);
    });
  });
}

// The mode stays as it is, so rewinding does not by itself restart a stopped animation.
void ObjRewindAnime(int object, int side) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  if (r->type == kObjParent) {
    ObjChildRewindAnimeAll(object, side);
    return;
  }
  r->anime.ended = 0;
  r->anime.startTime = AnimClock;
}
void ObjRewindAnimeAll(int side) {
  ForSide(side, [](int object, int side) {
    if (GetObjRecord(object, side)->type != kObjParent) {
      ObjRewindAnime(object, side);
      return;
    }
    ForEachChild(object, side, [](ObjChildRecord& c) {
      c.record.anime.ended = 0;
      c.record.anime.startTime = AnimClock;
    });
  });
}

// Goes by the mode alone, not the ended flag: 1 for an image or ANM record in a one-shot mode, 0
// for a looping one. A parent gives 1 when its children's check is nonzero.
int ObjCheckAnime(int object, int side) {
  const ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return 0;
  if (r->type == kObjParent) return ObjChildCheckAnimeAll(object, side) != 0 ? 1 : 0;
  return (r->type == kObjImage || r->type == kObjAnm) && IsOneShot(r->anime.animeMode) ? 1 : 0;
}
// Stops at the first object that answers 1. The side is not tested here; an object without a
// record counts as 0.
int ObjCheckAnimeAll(int side) {
  for (int object = 0; object < ObjCount(); ++object) {
    if (ObjCheckAnime(object, side)) return 1;
  }
  return 0;
}

void ObjSaveGanAnime(int object, int side) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  if (r->type == kObjParent) {
    ObjChildSaveGanAnimeAll(object, side);
    return;
  }
  SaveRecGanAnime(r, GetObjWork(object, side)->ganSlot);
}
void ObjSaveGanAnimeAll(int side) {
  ForSide(side, [](int object, int side) {
    if (GetObjRecord(object, side)->type != kObjParent) {
      ObjSaveGanAnime(object, side);
      return;
    }
    ForEachChild(object, side, [](ObjChildRecord& c) { SaveChildRecGanAnime(&c); });
  });
}

void ObjRestoreGanAnime(int object, int side) {
  ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr) return;
  if (r->type == kObjParent) {
    ObjChildRestoreGanAnimeAll(object, side);
    return;
  }
  // A second restore without a save in between does nothing, because the first one sets
  // savedGanMode back to -1.
  RestoreRecGanAnime(r, GetObjWork(object, side)->ganSlot);
}
void ObjRestoreGanAnimeAll(int side) {
  ForSide(side, [](int object, int side) {
    if (GetObjRecord(object, side)->type != kObjParent) {
      ObjRestoreGanAnime(object, side);
      return;
    }
    ForEachChild(object, side, [](ObjChildRecord& c) { RestoreChildRecGanAnime(&c); });
  });
}

}  // namespace sf
