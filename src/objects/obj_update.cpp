/*
 * Advances the objects of one side by a frame and works out how and where each is drawn.
 * UpdateObjSide walks the unsettled objects, points the shared ObjStep at each one and lets
 * StepObject choose the work by type; the animation steps write to the record, and ComposeObjDisp
 * turns record, motions and effects into display parameters. A parent is composed before its
 * children, which go through the same functions with ObjStep.child set and take over part of its
 * result. Deletions, rectangles and the settled mark follow each step, and the display order is
 * built once the walk ends.
 */
#include "objects/obj_update.h"

#include <algorithm>
#include <cstring>

#include "base/clip_geometry.h"
#include "base/clocks.h"
#include "base/maths.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/pattern_anime.h"
#include "objects/anm_anime.h"
#include "objects/btn_objects.h"
#include "objects/bust_shots.h"
#include "objects/children/obj_children.h"
#include "objects/obj_display.h"
#include "objects/obj_draw.h"
#include "objects/obj_effects.h"
#include "objects/obj_hooks.h"
#include "objects/obj_loading.h"
#include "objects/obj_sort.h"
#include "objects/obj_text.h"
#include "objects/weather.h"
#include "text/bitmap_text.h"
#include "text/text_resources.h"

namespace sf {

// Valid only while a side is being stepped. With child set, the helpers below act on that child,
// while record and work still name its parent.
ObjStepContext ObjStep;

// Hands out pointers into the record itself, so what an animation step writes there is read by the
// next ComposeObjDisp. The target must not outlive the record's place in memory.
ObjAnimeTarget ObjRecAnimeTarget(ObjectRecord* r) {
  ObjParamBlock& p = r->params;
  return {&r->anime,   &p.patNo,    p.repPosX, p.repPosY,    p.repTr,
          &r->ganPosX, &r->ganPosY, &r->ganTr, &r->ganExtra, r};
}

namespace {

// The values index the looks of a btnObjAction entry, so their order must match that table.
enum BtnLook : int { kLookNormal, kLookHit, kLookPush, kLookRPush, kLookState1, kLookState2 };

// Positions add values a scene or a save may set to any int: summed wide, then kept in range.
int32_t Coord(int64_t v) { return ClampCoord(v); }

ObjectRecord* Rec() { return ObjStep.child ? &ObjStep.child->record : ObjStep.record; }
DisplayParams* Disp() { return ObjStep.child ? &ObjStep.child->disp : &ObjStep.work->disp; }
int ImageSlot() { return ObjStep.child ? ObjStep.child->imageSlot : ObjStep.work->imageSlot; }
int GanSlot() { return ObjStep.child ? ObjStep.child->ganSlot : ObjStep.work->ganSlot; }

// Callers test the restart requests before this, so a pending restart is still carried out while
// animations are frozen.
bool Frozen(const ObjectRecord* r) { return ObjEngine.animationFrozen() != 0 || r->anime.ended; }
bool Skipping() { return ObjEngine.textSkip() != 0 && Gameexe.program.animeHispeedMode == 0; }

// The pattern and GAN animations share their timing; only the three operations differ.
struct AnimeOps {
  void (*rewind)(const ObjAnimeTarget&, ObjectRecord*);
  void (*step)(const ObjAnimeTarget&, ObjectRecord*);
  void (*finish)(const ObjAnimeTarget&, ObjectRecord*);
};

void PatRewind(const ObjAnimeTarget& t, ObjectRecord* r) {
  G00PatAnimRewind(t, r->anime.animeMode);
}
void PatStep(const ObjAnimeTarget& t, ObjectRecord*) { G00PatAnimStep(t, ImageSlot()); }
void PatFinish(const ObjAnimeTarget& t, ObjectRecord*) { G00PatAnimFinish(t, ImageSlot()); }
void GanRewind(const ObjAnimeTarget& t, ObjectRecord* r) {
  GanAnimRewind(t, GanSlot(), r->repPatNo);
}
void GanStep(const ObjAnimeTarget& t, ObjectRecord* r) {
  GanAnimStep(t, r->type, GanSlot(), r->repPatNo);
}
void GanFinish(const ObjAnimeTarget& t, ObjectRecord* r) {
  GanAnimFinish(t, GanSlot(), r->repPatNo);
}

// Runs either kind of animation on the current object or child. A restart takes two frames:
// request 1 rewinds a pattern animation and marks a change, request 2 starts the clock, so the
// time between them is not counted as animation time. A frozen animation takes no step but is
// still composed.
void StepTimedAnime(const AnimeOps& ops, bool gan) {
  ObjectRecord* r = Rec();
  ObjAnimeState& s = r->anime;
  const int mode = s.animeMode;
  if (mode == kAnimeError) {
    Disp()->show = 0;
    return;
  }
  if (mode > kAnimeMouthFlap || mode < 0) return;
  // These modes do not advance with time, so the record is only composed. For a GAN a pending
  // restart is used up here as a single change mark.
  if (mode < kAnimeOneShot) {
    ComposeObjDisp();
    if (gan && s.restartRequest != 0) {
      ++Disp()->changeCount;
      s.restartRequest = 0;
    }
    return;
  }
  const ObjAnimeTarget t = ObjRecAnimeTarget(r);
  const int32_t now = ObjStep.now;
  if (s.restartRequest == 1) {
    s.restartRequest = 2;
    if (!gan) ops.rewind(t, r);
    ++Disp()->changeCount;
  } else if (s.restartRequest == 2) {
    s.startTime = now;
    s.carryTime = 0;
    s.restartRequest = 0;
  } else if (Frozen(r)) {
  } else if (Skipping()) {
    // While text is skipped a one-shot goes straight to its finish and takes one step from there,
    // and blinking or mouth flapping is rewound. The remaining modes hold their place; moving
    // startTime keeps them from catching up on the skipped time afterwards.
    if (mode == kAnimeOneShot || mode == kAnimeOneShotRelease) {
      ops.finish(t, r);
      ops.step(t, r);
      s.carryTime = 0;
    } else if (mode == kAnimeEyeBlink || mode == kAnimeMouthFlap) {
      ops.rewind(t, r);
    }
    s.startTime = now;
  } else {
    uint32_t elapsed =
        static_cast<uint32_t>(s.carryTime) + static_cast<uint32_t>(WrapSub(now, s.startTime));
    // Blinking and mouth flapping take at most one step a frame and carry nothing over, so a slow
    // frame does not run through several movements at once.
    if (mode == kAnimeEyeBlink || mode == kAnimeMouthFlap) {
      if (elapsed >= static_cast<uint32_t>(s.waitTime)) {
        ops.step(t, r);
        s.startTime = now;
        s.carryTime = 0;
      }
    } else if (elapsed >= static_cast<uint32_t>(s.waitTime)) {
      // With a wait of 10 or less there is one step a frame and the rest of the time is dropped: a
      // wait of 5 with 33 elapsed steps once, not six times.
      if (s.waitTime <= 10) {
        ops.step(t, r);
        elapsed = 0;
      } else {
        // Catches up on a slow frame and carries the remainder. With a wait of 30, a carry of 5
        // and 70 since startTime, elapsed is 75: two steps are taken and 15 is carried.
        do {
          elapsed -= static_cast<uint32_t>(s.waitTime);
          ops.step(t, r);
          // Both values are read again because a step may change them. A new wait of 0 would
          // otherwise keep this loop running forever, and a mode that no longer runs on time must
          // not be stepped further.
          if (s.waitTime <= 10 || s.animeMode < kAnimeOneShot) {
            elapsed = 0;
            break;
          }
        } while (elapsed >= static_cast<uint32_t>(s.waitTime));
      }
      s.startTime = now;
      s.carryTime = static_cast<int32_t>(elapsed);
    }
  }
  // Composed after the step, so this frame already shows the pattern and offsets the step chose.
  ComposeObjDisp();
}

// The look of a button by its state and its group's pairs.
int ButtonLook(const ObjButton& b) {
  // A fixed state wins over whatever the group's pairs say. Among the pairs below, decided comes
  // before pushed and pushed before hit, so one button matching several pairs gets the strongest
  // look.
  if (b.state == 1) return kLookState1;
  if (b.state == 2) return kLookState2;
  if (b.gpNo < 0 || b.gpNo >= kBtnObjGroupCount || b.btnNo < 0) return kLookNormal;
  const BtnObjGroupEntry& g = LiveBtnObjGroup.groups[b.gpNo];
  const auto is = [&](const BtnObjPair& p) { return GetObjBtnNo(p.object, p.child) == b.btnNo; };
  // A pushed button looks pressed only while it is also the hit one or pushHold is 1; otherwise it
  // goes back to the normal look although the push is still recorded.
  const bool held = is(g.hit) || b.pushHold == 1;
  if (is(g.decided)) return kLookPush;
  if (is(g.decidedRight)) return kLookRPush;
  if (is(g.pushed)) return held ? kLookPush : kLookNormal;
  if (is(g.pushedRight)) return held ? kLookRPush : kLookNormal;
  if (is(g.hit)) return kLookHit;
  return kLookNormal;
}

void ApplyButtonLook(const ObjButton& b, DisplayParams* d) {
  // An action number outside the table leaves the display parameters as composed.
  if (b.act < 0 || b.act >= kBtnObjCount) return;
  const int32_t* a = Gameexe.init.btnObjAction[b.act][ButtonLook(b)].value;
  d->pattern += a[0];
  // The table can hide a shown button but cannot bring back a hidden one.
  if (d->show == 1) d->show = a[1];
  d->x = Coord(int64_t{d->x} + a[2]);
  d->y = Coord(int64_t{d->y} + a[3]);
  // 255 leaves the alpha alone; other values scale it, so alpha 200 with 128 gives 200 * 128 / 255
  // = 100.
  if (a[4] != 255) d->alpha = static_cast<uint8_t>(std::clamp(d->alpha * a[4] / 255, 0, 255));
  d->brightness = std::clamp(d->brightness + a[5], -255, 255);
  const int reverse = d->reverse + a[6];
  d->reverse = static_cast<uint8_t>(reverse > 255 ? 255 : reverse);
}

bool ClipHides(const int32_t (&c)[4]) {
  const int w = Gameexe.early.screenWidth;
  const int h = Gameexe.early.screenHeight;
  // The edges are inclusive: equal left and right edges make a clip one pixel wide, not an empty
  // one.
  return c[0] > c[2] || c[1] > c[3] || c[0] > w || c[1] > h || c[2] < 0 || c[3] < 0;
}

void SetRect(int32_t (&rect)[4], int32_t x, int32_t y) {
  // Collapses the rectangle to a single point, which AddExtent later widens by the size of the
  // content.
  rect[0] = rect[2] = x;
  rect[1] = rect[3] = y;
}

void SetClip(DisplayParams* d, const int32_t (&c)[4]) {
  d->clipX1 = c[0];
  d->clipY1 = c[1];
  d->clipX2 = c[2];
  d->clipY2 = c[3];
}

// Intersects the clip with r; false when they do not meet.
bool Intersect(DisplayParams* d, const int32_t (&r)[4]) {
  const int32_t c[4] = {std::max(d->clipX1, r[0]), std::max(d->clipY1, r[1]),
                        std::min(d->clipX2, r[2]), std::min(d->clipY2, r[3])};
  // On a miss the old clip stays in place, so the caller has to hide the object itself.
  if (c[0] > c[2] || c[1] > c[3]) return false;
  SetClip(d, c);
  return true;
}

// The DispRect step: a second clip in the object's own coordinates.
void ApplyDispRect(const ObjParamBlock& p, const ObjMotionDeltas& m, DisplayParams* d) {
  if (!d->show) return;
  if (std::all_of(p.dispRect, p.dispRect + 4, [](int32_t v) { return v == kDispRectNone; })) {
    return;
  }
  // ComposeObjDisp has subtracted the centre position from x and y; adding it back measures the
  // rectangle from the object's position instead. With posX 100 and centerPosX 20, x is 80 and ox
  // is 100, so a left edge of 10 lands at 110.
  const int64_t ox = int64_t{p.centerPosX} + m.centerPosX + d->x;
  const int64_t oy = int64_t{p.centerPosY} + m.centerPosY + d->y;
  const int32_t r[4] = {
      Coord(p.dispRect[0] + ox + m.dispRect[0]), Coord(p.dispRect[1] + oy + m.dispRect[1]),
      Coord(p.dispRect[2] + ox + m.dispRect[2]), Coord(p.dispRect[3] + oy + m.dispRect[3])};
  if (ClipHides(r) || !Intersect(d, r)) d->show = 0;
}

void ClampRect(int32_t (&rect)[4], const DisplayParams& d) {
  // Four times -1 stands for no clip. Below, the upper bound is raised to at least the lower one,
  // because std::clamp is undefined when its bounds are reversed.
  if (d.clipX1 == -1 && d.clipY1 == -1 && d.clipX2 == -1 && d.clipY2 == -1) return;
  rect[0] = std::clamp(rect[0], d.clipX1, std::max(d.clipX1, d.clipX2));
  rect[2] = std::clamp(rect[2], d.clipX1, std::max(d.clipX1, d.clipX2));
  rect[1] = std::clamp(rect[1], d.clipY1, std::max(d.clipY1, d.clipY2));
  rect[3] = std::clamp(rect[3], d.clipY1, std::max(d.clipY1, d.clipY2));
}

// The type's extent added to a record's two rectangles.
void AddExtent(const ObjectRecord& r, int imageSlot, const ObjTextWork& text,
               const ObjDigits& digits, const DisplayParams& d, int32_t (&hit)[4],
               int32_t (&shown)[4]) {
  // Offsets for the left, top, right and bottom edges, added to the point that ComposeObjDisp left
  // in both rectangles. The edges are inclusive, so a text 64 pixels wide adds 63 on the right.
  // Types without a case of their own keep the bare point, and an empty record gets -1 throughout.
  int32_t add[4] = {0, 0, 0, 0};
  switch (r.type) {
    case kObjNone:
      std::fill_n(hit, 4, -1);
      std::fill_n(shown, 4, -1);
      return;
    case kObjImage:
    case kObjThumbnail:
      if (imageSlot >= 0)
        G00FsGetPatternBounds(imageSlot, d.pattern, &add[0], &add[1], &add[2], &add[3]);
      break;
    case kObjFilter:
      std::copy_n(r.filterRect, 4, add);
      break;
    case kObjText:
      add[2] = text.width - 1;
      add[3] = text.height - 1;
      break;
    case kObjNumber:
      CalcObjNumberExtent(imageSlot, r.numberFormat, digits, &add[0], &add[2], &add[3]);
      break;
    default:
      break;
  }
  for (int k = 0; k < 4; ++k) {
    hit[k] = Coord(int64_t{hit[k]} + add[k]);
    shown[k] = Coord(int64_t{shown[k]} + add[k]);
  }
  ClampRect(hit, d);
  ClampRect(shown, d);
}

void StepNumber(ObjectRecord* r, ObjDigits* digits, DisplayParams* d) {
  const ObjNumberFormat& n = r->numberFormat;
  int count = 0;
  // A failed conversion is treated like a number without digits and hides the object. This has to
  // follow ComposeObjDisp, which sets show afresh from the record.
  if (!ConvertNumberToDigits(n.numWidth, n.numValue, n.numZeroPad, n.numSignMode, n.numSignAdjacent,
                             &count, digits->digits, sizeof digits->digits)) {
    count = 0;
  }
  digits->count = count;
  if (count == 0) d->show = 0;
}

bool FilterHasNoEffect(const DisplayParams& d) {
  // The colour channels are not tested, because with a colourAmount of 0 they carry no weight.
  return d.grey == 0 && d.reverse == 0 && d.colourAmount == 0 && d.toneR == 0 && d.toneG == 0 &&
         d.toneB == 0 && d.brightness == 0;
}

void StepImage() {
  if (GanSlot() < 0) {
    StepObjPatAnime();
  } else {
    StepObjGanAnime();
  }
  if (Rec()->winBgColour) ApplyWindowBgColour(Disp());
}

void StepFilter() {
  ComposeObjDisp();
  // Applied before the test below, since the window's colour amount can be the only thing that
  // gives the filter an effect.
  if (Rec()->winBgColour) ApplyWindowBgColour(Disp());
  if (FilterHasNoEffect(*Disp())) Disp()->show = 0;
}

void StepObject() {
  ObjectRecord* r = ObjStep.record;
  ObjectWork* w = ObjStep.work;
  switch (r->type) {
    case kObjImage:
    case kObjThumbnail:
      StepImage();
      break;
    case kObjAnm:
      StepObjAnmAnime();
      break;
    case kObjFilter:
      StepFilter();
      break;
    case kObjText:
      // The layout is brought up to date first, and show is cleared only after composing, which
      // would otherwise set it again for a text without an image.
      UpdateObjTextLayout(&r->textFormat, &w->text, &w->disp);
      ComposeObjDisp();
      if (w->text.laidOut.handle == 0) w->disp.show = 0;
      break;
    case kObjWeather:
      ComposeObjDisp();
      // The particles are created by the first step that finds none, so a record holding only the
      // weather parameters is enough to start the weather.
      if (w->weather.particles.handle == 0) {
        CreateWeather(r->weatherParams, &w->weather, ObjStep.now, 1);
      }
      StepWeather(&w->weather, &w->disp);
      if (ObjStep.side == 1) SyncBackWeather(ObjStep.object);
      break;
    case kObjNumber:
      ComposeObjDisp();
      StepNumber(r, &w->digits, &w->disp);
      break;
    case kObjBustShot:
      StepObjBustShot();
      break;
    case kObjParent:
      // The parent comes first because its children read its display parameters, base position and
      // effect offsets from this same frame.
      ComposeObjDisp();
      if (ObjChildren(w->children) == nullptr) w->disp.show = 0;
      StepObjChildren();
      break;
    default:
      w->disp.show = 0;
      break;
  }
}

}  // namespace

// Replaces the composed blend mode and colour instead of adding to them, so it has to run after
// ComposeObjDisp.
void ApplyWindowBgColour(DisplayParams* d) {
  const int32_t* attr = SystemSave.windowAttr;  // red, green, blue, alpha, filter switch
  d->blendMode = attr[4] != 0 ? 101 : 100;
  d->colourR = static_cast<uint8_t>(attr[0]);
  d->colourG = static_cast<uint8_t>(attr[1]);
  d->colourB = static_cast<uint8_t>(attr[2]);
  d->colourAmount = static_cast<uint8_t>(attr[3]);
}

void StepObjPatAnime() { StepTimedAnime({PatRewind, PatStep, PatFinish}, false); }

void StepObjGanAnime() { StepTimedAnime({GanRewind, GanStep, GanFinish}, true); }

// Works on the object only, never on a child. Unlike the timed pattern and GAN animations it
// composes before stepping and carries no time over, so a slow frame still advances the animation
// by a single step.
void StepObjAnmAnime() {
  ObjectRecord* r = ObjStep.record;
  ObjectWork* w = ObjStep.work;
  ObjAnimeState& s = r->anime;
  const int mode = s.animeMode;
  if (mode == kAnimeNone || mode == kAnimeError) {
    w->disp.show = 0;
    return;
  }
  ComposeObjDisp();
  if (mode == kAnimeStopped || mode == kAnimeOwnerControl) {
    if (s.restartRequest != 0) {
      ++w->disp.changeCount;
      s.restartRequest = 0;
    }
    return;
  }
  if (mode > kAnimeMouthFlap) return;
  const int32_t now = ObjStep.now;
  // The same two-frame restart as in StepTimedAnime; here both stages return at once, so no step
  // is taken until the clock has been started.
  if (s.restartRequest == 1) {
    s.restartRequest = 2;
    AnmLoadWait(w->imageSlot, &s);
    ++w->disp.changeCount;
    return;
  }
  if (s.restartRequest == 2) {
    s.startTime = now;
    s.restartRequest = 0;
    return;
  }
  if (Frozen(r)) return;
  bool stepNow = false;
  if (Skipping()) {
    // A one-shot is sent to its end and stepped at once, whatever its wait. For the others
    // startTime becomes now, so the test below sees no time passed and steps only when the wait is
    // 0.
    if (mode == kAnimeOneShot || mode == kAnimeOneShotRelease) {
      AnmFinish(w->imageSlot, &s);
      stepNow = true;
    } else {
      s.startTime = now;
    }
  }
  if (stepNow ||
      static_cast<uint32_t>(WrapSub(now, s.startTime)) >= static_cast<uint32_t>(s.waitTime)) {
    s.startTime = now;
    AnmStep(&s, w->imageSlot);
    // A step may ask for the object's deletion, and then no new wait is loaded. Otherwise a
    // pendingWait other than -1 replaces the wait from the file for this one step.
    if (!s.deleteRequest) {
      if (s.pendingWait != -1) {
        s.waitTime = s.pendingWait;
        s.pendingWait = -1;
      } else {
        AnmLoadWait(w->imageSlot, &s);
      }
      // A held frame has not changed the picture, so it does not count as a change; the flag holds
      // for one step only.
      if (!s.frameHeld) ++w->disp.changeCount;
    }
    s.frameHeld = 0;
  }
}

// Eyes and mouth run on separate clocks, so each may step in a frame without the other, and at
// most once. While text is skipped the parts are reset and both clocks restarted every frame,
// which makes each wait out its full time when skipping ends.
void StepObjBustShot() {
  ComposeObjDisp();
  ObjectRecord* r = ObjStep.record;
  ObjectWork* w = ObjStep.work;
  ObjAnimeState& s = r->anime;
  BustShotPartState& p = w->bustParts;
  const int32_t now = ObjStep.now;
  if (s.restartRequest == 1) {
    s.restartRequest = 2;
    BustShotResetParts(r, w);
    ++w->disp.changeCount;
  } else if (s.restartRequest == 2) {
    p.eyeStart = p.mouthStart = now;
    s.restartRequest = 0;
  } else if (Frozen(r)) {
  } else if (Skipping()) {
    BustShotResetParts(r, w);
    p.eyeStart = p.mouthStart = now;
  } else {
    if (static_cast<uint32_t>(WrapSub(now, p.eyeStart)) >= static_cast<uint32_t>(p.eyeWait)) {
      p.eyeStart = now;
      BustShotStepPart(1, r, w);
    }
    if (static_cast<uint32_t>(WrapSub(now, p.mouthStart)) >= static_cast<uint32_t>(p.mouthWait)) {
      p.mouthStart = now;
      BustShotStepPart(2, r, w);
    }
  }
}

void StepObjChildren() {
  ObjectWork* w = ObjStep.work;
  ObjChildRecord* children = ObjChildren(w->children);
  if (!children) {
    // A parent without a child table has nothing to draw and is cleared.
    ClearObj(ObjStep.object, ObjStep.side, 0);
    return;
  }
  const int full = ObjStep.settings->initMod != 0;
  for (int i = 0; i < w->children.count; ++i) {
    ObjChildRecord* child = &children[i];
    ObjStep.childIndex = i;
    // Set before any stepping, since Rec, Disp and the slot helpers choose the child by this
    // pointer.
    ObjStep.child = child;
    StepObjChildFileSet(child);
    ObjectRecord* r = &child->record;
    switch (r->type) {
      case kObjImage:
      case kObjThumbnail:
        StepImage();
        break;
      case kObjFilter:
        StepFilter();
        break;
      case kObjText:
        UpdateObjTextLayout(&r->textFormat, &child->text, &child->disp);
        ComposeObjDisp();
        if (child->text.laidOut.handle == 0) child->disp.show = 0;
        break;
      case kObjNumber:
        ComposeObjDisp();
        StepNumber(r, &child->digits, &child->disp);
        break;
      default:
        // Types without a case here, such as a nested parent or weather, are not drawn as
        // children.
        child->disp.show = 0;
        break;
    }
    if (r->anime.deleteRequest) {
      r->anime.deleteRequest = 0;
      ClearObjChildRecord(child, full);
    }
    UpdateChildHitRects();
  }
  // UpdateObjSide does not reset the child between objects, so a pointer left here would make the
  // following objects step and compose into this child.
  ObjStep.child = nullptr;
  ObjStep.childIndex = -1;
}

// Builds the display parameters from the record by assignment, so the previous frame's adjustments
// do not pile up. The order matters: record and motions first, then effects, scrolling, quake and
// centre, then the button look, the hiding switches and the clip, and for a child the values taken
// from its parent. The later stages adjust what the earlier ones set.
void ComposeObjDisp() {
  ObjChildRecord* child = ObjStep.child;
  ObjectRecord* r = Rec();
  const ObjParamBlock& p = r->params;
  DisplayParams* d = Disp();
  ObjMotionDeltas summed;
  const ObjMotionDeltas& m = StepObjMotions(r->motions, &summed);
  d->pattern = p.patNo;
  d->blendMode = p.dispMod;
  d->grey = static_cast<uint8_t>(p.mono + m.mono);
  d->reverse = static_cast<uint8_t>(p.reverse + m.reverse);
  d->colourR = static_cast<uint8_t>(p.colR + m.colR);
  d->colourG = static_cast<uint8_t>(p.colG + m.colG);
  d->colourB = static_cast<uint8_t>(p.colB + m.colB);
  d->colourAmount = static_cast<uint8_t>(p.colRate + m.colRate);
  d->toneR = p.palR + m.palR;
  d->toneG = p.palG + m.palG;
  d->toneB = p.palB + m.palB;
  d->brightness = p.bright + m.bright;
  CalcObjTotalTr(&d->alpha, *r, m.repTr, m.tr);
  d->centreX = Coord(int64_t{p.centerRepX} + p.centerPosX + m.centerRepX + m.centerPosX);
  d->centreY = Coord(int64_t{p.centerRepY} + p.centerPosY + m.centerRepY + m.centerPosY);
  d->zoomX = p.scaleX + m.scaleX;
  d->zoomY = p.scaleY + m.scaleY;
  d->angle = p.rotate + m.rotate;
  d->show = p.disp;
  d->smooth = p.mmx != 0 ? 1 : 0;
  int64_t bx = int64_t{p.posX} + m.x;
  int64_t by = int64_t{p.posY} + m.y;
  for (int k = 0; k < kObjRepSlots; ++k) {
    bx += p.repPosX[k];
    by += p.repPosY[k];
  }
  // The base position is taken before effects, scrolling and quake. Quarter-view sorting and the
  // children use it, so neither is disturbed by those offsets.
  if (child) {
    child->baseX = Coord(bx);
    child->baseY = Coord(by);
  } else {
    ObjStep.work->baseX = Coord(bx);
    ObjStep.work->baseY = Coord(by);
    ObjStep.work->heightOffset = m.height;
  }
  int ex = 0, ey = 0;
  EvalObjDispEffect(&r->effects.disp, d, p.disp, &ex, &ey);
  EvalObjWaveEffects(&r->effects, d, &ex, &ey);
  EvalObjFlashEffects(&r->effects, d);
  EvalObjColWaveEffects(&r->effects, d);
  EvalObjCycleEffects(&r->effects, d, &ex, &ey);
  EvalObjTrBlinkEffect(&r->effects, d);
  // Kept for the children, which add the parent's effect offset to their own position below.
  if (!child) {
    ObjStep.work->effectX = ex;
    ObjStep.work->effectY = ey;
  }
  if (ObjStep.backgroundInUse) {
    // Moves against the background by a percentage: rate 50 with the background at 80 gives -40,
    // rate 100 gives -80 and rate 0 keeps the object still.
    const auto scroll = [](int rate, int64_t bg) -> int64_t {
      if (rate == 100) return -bg;
      return rate != 0 ? int64_t{rate} * bg / -100 : 0;
    };
    bx += scroll(p.scrollRateX, ObjStep.backgroundX);
    by += scroll(p.scrollRateY, ObjStep.backgroundY);
  }
  // A child shakes only when its parent's quake setting is on as well as its own.
  const bool shakes = p.quake != 0 && (!child || ObjStep.record->params.quake != 0);
  if (shakes) {
    bx += p.scrollRateX != 0 ? ObjStep.quake[4] : ObjStep.quake[6];
    by += p.scrollRateY != 0 ? ObjStep.quake[5] : ObjStep.quake[7];
  }
  // The centre position is taken off the position here but was added to centreX and centreY above.
  // With posX 100, centerPosX 20 and nothing else set, x is 80 and centreX 20, which add up to 100
  // again.
  bx -= int64_t{p.centerPosX} + m.centerPosX;
  by -= int64_t{p.centerPosY} + m.centerPosY;
  int32_t(&hit)[4] = child ? child->hitRect : ObjStep.work->hitRect;
  int32_t(&shown)[4] = child ? child->shownRect : ObjStep.work->shownRect;
  // Set before the GAN, effect, height and button offsets are added, so the hit area stays put
  // while the picture moves; the shown rectangle below follows the final position.
  SetRect(hit, Coord(bx), Coord(by));
  d->x = Coord(bx + r->ganPosX + r->savedGanFrame.x + ex);
  d->y = Coord(by + r->ganPosY + r->savedGanFrame.y + p.height + m.height + ey);
  ApplyButtonLook(r->button, d);
  // Checked for objects only: a child is hidden through its parent's show further down.
  if (!child && d->show) {
    const ObjectSettings& s = *ObjStep.settings;
    if (ObjStep.hidden || (s.spaceKey && ObjEngine.windowsPutAway()) ||
        !IsObjSwitchedOn(s.objOnOff, s.weatherOnOff)) {
      d->show = 0;
    }
  }
  SetRect(shown, d->x, d->y);
  const int w = Gameexe.early.screenWidth;
  const int h = Gameexe.early.screenHeight;
  int32_t clip[4];
  // Four times -1 selects the whole screen with inclusive edges: a width of 640 gives 0 to 639
  // before the motion's offsets are added.
  if (std::all_of(p.dispArea, p.dispArea + 4, [](int32_t v) { return v == -1; })) {
    clip[0] = m.dispArea[0];
    clip[1] = m.dispArea[1];
    clip[2] = Coord(int64_t{w} - 1 + m.dispArea[2]);
    clip[3] = Coord(int64_t{h} - 1 + m.dispArea[3]);
  } else {
    for (int k = 0; k < 4; ++k) clip[k] = Coord(int64_t{p.dispArea[k]} + m.dispArea[k]);
  }
  SetClip(d, clip);
  if (d->show && ClipHides(clip)) d->show = 0;
  if (child) {
    const DisplayParams& pd = ObjStep.work->disp;
    // The parent's value is used only where the child's own is neutral. Colour with its amount,
    // and the three tones, are taken as whole sets so that parent and child values never mix
    // within one.
    if (d->blendMode == 0) d->blendMode = pd.blendMode;
    if (d->grey == 0) d->grey = pd.grey;
    if (d->reverse == 0) d->reverse = pd.reverse;
    if (d->colourAmount == 0) {
      d->colourR = pd.colourR;
      d->colourG = pd.colourG;
      d->colourB = pd.colourB;
      d->colourAmount = pd.colourAmount;
    }
    if (d->toneR == 0 && d->toneG == 0 && d->toneB == 0) {
      d->toneR = pd.toneR;
      d->toneG = pd.toneG;
      d->toneB = pd.toneB;
    }
    if (d->brightness == 0) d->brightness = pd.brightness;
    // Alpha multiplies instead of replacing: a child at 128 under a parent at 128 becomes 128 *
    // 128 / 255 = 64. Show and smooth need both parent and child.
    if (pd.alpha != 255) d->alpha = static_cast<uint8_t>(d->alpha * pd.alpha / 255);
    if (!pd.show) d->show = 0;
    if (!pd.smooth) d->smooth = 0;
    const ObjectWork& pw = *ObjStep.work;
    const ObjParamBlock& pp = ObjStep.record->params;
    child->baseX = Coord(int64_t{child->baseX} + pw.baseX);
    child->baseY = Coord(int64_t{child->baseY} + pw.baseY);
    hit[0] = hit[2] = Coord(int64_t{hit[0]} + pw.baseX);
    hit[1] = hit[3] = Coord(int64_t{hit[1]} + pw.baseY);
    // The parent's scrolling, quake, GAN and button offsets are not in this sum, so a child moves
    // with the background only by its own scroll rate and is not shifted twice.
    const int64_t dx = int64_t{pw.baseX} + pw.effectX;
    const int64_t dy = int64_t{pw.baseY} + pw.effectY + pp.height + pw.heightOffset;
    d->x = Coord(d->x + dx);
    d->y = Coord(d->y + dy);
    SetRect(shown, d->x, d->y);
    // The parent's clip already includes its own DispRect, because the parent was fully composed
    // first; the child can only narrow it.
    const int32_t parentClip[4] = {pd.clipX1, pd.clipY1, pd.clipX2, pd.clipY2};
    if (d->show && !Intersect(d, parentClip)) d->show = 0;
  }
  // Comes last, since it needs the final position and narrows the final clip.
  ApplyDispRect(p, m, d);
}

void UpdateObjHitRects() {
  ObjectWork* w = ObjStep.work;
  AddExtent(*ObjStep.record, w->imageSlot, w->text, w->digits, w->disp, w->hitRect, w->shownRect);
}

void UpdateChildHitRects() {
  ObjChildRecord* c = ObjStep.child;
  if (!c) return;
  AddExtent(c->record, c->imageSlot, c->text, c->digits, c->disp, c->hitRect, c->shownRect);
}

void UpdateObjSide(int side) {
  // Clears what the previous side left behind, including the child pointer, which the loop below
  // does not touch.
  ObjStep = {};
  ObjStep.side = side;
  ObjStep.childIndex = -1;
  ObjStep.backgroundInUse =
      ObjEngine.backgroundSlot(side, &ObjStep.backgroundX, &ObjStep.backgroundY);
  ObjEngine.layerQuakeOffsets(side, ObjStep.quake);
  const int count = ObjCount();
  // The records after the last one stepped were found empty after every step, with nothing
  // written since, so the order need not read them again.
  int end = 0;
  for (int i = NextUnsettledObj(side, 0, count); i < count;
       i = NextUnsettledObj(side, i + 1, count)) {
    // One past the last object stepped: if that was object 7, the order is built from the first 8
    // records.
    end = i + 1;
    ObjStep.object = i;
    ObjStep.now = AnimClock;
    ObjStep.record = GetObjRecord(i, side);
    ObjStep.work = GetObjWork(i, side);
    ObjStep.settings = &Gameexe.tables.objectSettings[i];
    ObjStep.hidden = ObjEngine.objectHidden(i);
    if (ObjStep.work->fileSetIndex != -1) StepObjFileSet(ObjStep.record, ObjStep.work);
    StepObject();
    // A deletion asked for during the step waits until here, so the step never works on a cleared
    // record, and the rectangles and the settled mark are then taken from what remains.
    if (ObjStep.record->anime.deleteRequest) {
      ObjStep.record->anime.deleteRequest = 0;
      ClearObj(i, side, 0);
    }
    UpdateObjHitRects();
    NoteObjSettled(i, side);
  }
  BuildObjDispOrderOf(side, end);
}

int IsAnyFrontObjShown() {
  const int count = ObjCount();
  for (int i = NextUnsettledObj(0, 0, count); i < count; i = NextUnsettledObj(0, i + 1, count)) {
    const ObjectRecord& r = ObjRecords[i][0];
    // Reads the settings rather than the composed show, so an object hidden by a switch or a clip
    // still counts, as does one whose display effect has a length while its disp is 0.
    if (r.type != kObjNone && (r.params.disp != 0 || r.effects.disp.length != 0)) return 1;
  }
  return 0;
}

}  // namespace sf
