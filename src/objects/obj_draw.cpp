/*
 * Turns display records into redraw marks and then into pixels. MarkObjSideRedraw computes the
 * rectangles of the selected objects and reports changes against the previous records;
 * SaveObjSideDrawState later makes the current records the previous ones, so it must follow the
 * marking. Drawing goes level by level through ObjDrawList, which BuildObjDrawList fills in
 * display order with each object's reachable area. PrepareObjSideDraw keeps that list for repeated
 * DrawObjSideLevel calls with equal rules until EndObjSideDraw; without it each call builds its
 * own. Geometry helpers are shared between marking and drawing so that both agree on where an
 * object lies.
 */
#include "objects/obj_draw.h"

#include <algorithm>

#include "base/clip_geometry.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/filter_rect.h"
#include "graphics/full_blit.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "objects/anm_anime.h"
#include "objects/bust_shots.h"
#include "objects/obj_display.h"
#include "objects/obj_hooks.h"
#include "objects/obj_sort.h"
#include "objects/weather.h"

namespace sf {
namespace {

// A digit code for a gap: nothing is drawn, but the pen still moves on.
constexpr uint8_t kBlankDigit = 255;
// A spacing value that keeps the pen in place, so that the digits are drawn over each other.
constexpr int kNoAdvance = 99999;

bool Shown(const DisplayParams& d) { return d.show != 0 && d.alpha != 0; }

// A zoom of 1000 is unscaled and 3600 is a full turn, so angles of 7200 or -3600 still count as
// upright and take the plain drawer.
bool Turned(const DisplayParams& d) {
  return d.zoomX != 1000 || d.zoomY != 1000 || d.angle % 3600 != 0;
}

// The selection rule of a pass: the back side by Level only; the front side either the objects
// that take part in the transition flip or, with the staying flag, those that do not.
bool Selected(int side, int object, int lower, int upper, int staying) {
  const ObjectSettings& s = Gameexe.tables.objectSettings[object];
  if (s.level < lower) return false;
  if (side == 1) return true;
  const bool flips = ObjRecords[object][1].type != kObjNone || ObjKeepMode[object] != 0;
  if (staying) return !flips;
  // With upper 3, a front object of level 5 is left out unless it has a back object or a keep
  // mode, which lifts the upper limit but not the lower one.
  return s.level <= upper || flips;
}

// The image rectangle of a record into its descriptor (and part list when given).
// A hidden button is measured as if shown: the image rectangle calculation skips hidden records.
void CalcImageRect(int slot, DisplayParams* d, DisplayPartList* parts) {
  if (slot < 0) return;
  // The forced show flag stays in this copy; only the four drawn coordinates go back, so a hidden
  // object remains hidden.
  DisplayParams measured = *d;
  measured.show = 1;
  if (Turned(measured)) {
    G00FsCalcRotatedRect(slot, parts, &measured);
  } else {
    G00FsCalcRect(slot, &measured, parts);
  }
  d->drawnX1 = measured.drawnX1;
  d->drawnY1 = measured.drawnY1;
  d->drawnX2 = measured.drawnX2;
  d->drawnY2 = measured.drawnY2;
}

void CalcRectByType(const ObjectRecord& r, int slot, const ObjTextWork& text,
                    const ObjDigits& digits, DisplayParams* d, DisplayPartList* parts) {
  switch (r.type) {
    case kObjImage:
    case kObjThumbnail:
      CalcImageRect(slot, d, parts);
      break;
    case kObjFilter:
      SetObjDrawnRect(d, d->x + r.filterRect[0], d->y + r.filterRect[1], d->x + r.filterRect[2],
                      d->y + r.filterRect[3]);
      break;
    case kObjText:
      // Without a laid-out buffer the drawn rectangle is left as it was, and no size is read from
      // the text.
      if (text.laidOut.handle != 0) {
        SetObjDrawnRect(d, d->x, d->y, d->x + text.width - 1, d->y + text.height - 1);
      }
      break;
    case kObjNumber: {
      int32_t left = 0, right = 0, bottom = 0;
      CalcObjNumberExtent(slot, r.numberFormat, digits, &left, &right, &bottom);
      SetObjDrawnRect(d, d->x + left, d->y, d->x + right, d->y + bottom);
      break;
    }
    default:
      break;
  }
}

// A bust-shot part's descriptor: the eye and mouth are placed by their offsets from the base, and
// turn about the base's centre.
bool BustPartDisp(const ObjectWork& w, int part, DisplayParams* p) {
  // A part without an image or with a negative pattern is absent; callers must not use p then,
  // since it has not been filled.
  if (w.bustPartImages[part] < 0 || w.bustParts.pattern[part] < 0) return false;
  *p = w.disp;
  p->pattern = w.bustParts.pattern[part];
  if (part > 0) {
    int ox = 0, oy = 0;
    BustShotPartOffset(w.bustShotRecord, part, &ox, &oy);
    // The sum is made in 64 bits and clamped before it is narrowed, so extreme positions cannot
    // overflow.
    p->x = static_cast<int32_t>(std::clamp(int64_t{p->x} + ox, -kCoordLimit, kCoordLimit));
    p->y = static_cast<int32_t>(std::clamp(int64_t{p->y} + oy, -kCoordLimit, kCoordLimit));
    // The centre moves against the offset to stay at the same point: x 100 with centre 50 and an
    // offset of 30 becomes x 130 with centre 20, and both add up to 150.
    p->centreX =
        static_cast<int32_t>(std::clamp(int64_t{p->centreX} - ox, -kCoordLimit, kCoordLimit));
    p->centreY =
        static_cast<int32_t>(std::clamp(int64_t{p->centreY} - oy, -kCoordLimit, kCoordLimit));
  }
  return true;
}

// The three part rectangles into the part list; a part is redrawn, old and new place, only when
// its own counter moved: every part when the descriptor changed, else a part whose pattern did.
void CalcObjBustShotRects(ObjectWork* w) {
  BustShotPartState& s = w->bustParts;
  DisplayPartList& parts = w->partList;
  // Any difference in the shared descriptor concerns all three parts, because each is derived from
  // it.
  const bool all = w->disp != w->dispPrev;
  parts.count = 3;
  for (int k = 0; k < 3; ++k) {
    DisplayParams p;
    // -1 stands for no rectangle, and a part that is hidden or absent keeps it. The mark lambda
    // below skips such parts.
    parts.x1[k] = parts.y1[k] = parts.x2[k] = parts.y2[k] = -1;
    if (Shown(w->disp) && BustPartDisp(*w, k, &p)) {
      p.drawnX1 = p.drawnY1 = p.drawnX2 = p.drawnY2 = -1;
      CalcImageRect(w->bustPartImages[k], &p, nullptr);
      // A scratch copy carries the object's clip into SetObjDrawnRect, so the part's rectangle is
      // clipped without touching the drawn rectangle of w->disp.
      DisplayParams clipped = w->disp;
      clipped.drawnX1 = clipped.drawnY1 = clipped.drawnX2 = clipped.drawnY2 = -1;
      if (p.drawnX1 != -1 || p.drawnX2 != -1) {
        SetObjDrawnRect(&clipped, p.drawnX1, p.drawnY1, p.drawnX2, p.drawnY2);
      }
      parts.x1[k] = clipped.drawnX1;
      parts.y1[k] = clipped.drawnY1;
      parts.x2[k] = clipped.drawnX2;
      parts.y2[k] = clipped.drawnY2;
    }
    // The counter only has to differ from prevChangeCount; SaveObjDrawState makes them equal
    // again, so a change stays pending until it is committed.
    if (all || s.pattern[k] != s.prevPattern[k]) ++s.changeCount[k];
  }
  const DisplayPartList& old = w->partListPrev;
  const auto mark = [](const DisplayPartList& l, int k) {
    if (k < std::clamp(l.count, 0, kDisplayPartMax) && l.x1[k] != -1) {
      RedrawMarkRect(l.x1[k], l.y1[k], l.x2[k], l.y2[k]);
    }
  };
  for (int k = 0; k < 3; ++k) {
    if (s.changeCount[k] == s.prevChangeCount[k]) continue;
    // The new place is marked to show the part and the old one to remove it, for instance when a
    // part disappears and has only an old rectangle.
    mark(parts, k);
    mark(old, k);
  }
}

void MarkObjRedraw(ObjectRecord* r, ObjectWork* w) {
  if (r->type == kObjParent) {
    DisplayParamsInvalidate(&w->disp, &w->dispPrev, &w->partList, &w->partListPrev);
    if (ObjChildRecord* children = ObjChildren(w->children)) {
      for (int i = 0; i < w->children.count; ++i) {
        ObjChildRecord& c = children[i];
        // A hidden child gets no new rectangle, yet it still goes through DisplayParamsInvalidate
        // below so that its previous state is compared too.
        if (Shown(c.disp))
          CalcRectByType(c.record, c.imageSlot, c.text, c.digits, &c.disp, nullptr);
        DisplayParamsInvalidate(&c.disp, &c.dispPrev, nullptr, nullptr);
      }
    }
    return;
  }
  // Bust shots mark their parts themselves and leave before the common DisplayParamsInvalidate at
  // the end, so a blink does not involve the whole figure.
  if (r->type == kObjBustShot) {
    CalcObjBustShotRects(w);
    return;
  }
  if (r->type == kObjWeather) {
    if (Shown(w->disp)) {
      CalcWeatherRects(&w->weather, w->imageSlot, w->disp);
      MarkWeatherRedraw(&w->weather, w->disp, w->dispPrev);
    }
  } else if (r->button.act >= 0 || Shown(w->disp)) {
    // A hidden button still gets its rectangle, so that showing it redraws the right area.
    if (r->type == kObjAnm) {
      AnmCalcPartRects(w->imageSlot, &w->partList, w->disp, r->anime);
    } else {
      CalcRectByType(*r, w->imageSlot, w->text, w->digits, &w->disp, &w->partList);
    }
  }
  DisplayParamsInvalidate(&w->disp, &w->dispPrev, &w->partList, &w->partListPrev);
}

void SaveObjDrawState(ObjectRecord* r, ObjectWork* w) {
  if (r->type == kObjWeather) SaveWeatherDrawState(&w->weather);
  if (r->type == kObjBustShot) {
    BustShotPartState& s = w->bustParts;
    // Patterns and counters are committed together; with either left behind, the next
    // CalcObjBustShotRects would see the same change again.
    std::copy_n(s.pattern, 3, s.prevPattern);
    std::copy_n(s.changeCount, 3, s.prevChangeCount);
  }
  if (r->type == kObjParent) {
    if (ObjChildRecord* children = ObjChildren(w->children)) {
      for (int i = 0; i < w->children.count; ++i) {
        ObjChildRecord& c = children[i];
        c.dispPrev = c.disp;
        // The rectangle calculations leave these fields alone when nothing is visible. Without the
        // reset, a child that has since been hidden would keep its former rectangle as the current
        // one.
        c.disp.drawnX1 = c.disp.drawnY1 = c.disp.drawnX2 = c.disp.drawnY2 = -1;
      }
    }
  }
  DisplayParamsCopy(&w->disp, &w->dispPrev, &w->partList, &w->partListPrev);
}

// The window-background modes turn into a tone over the image.
void DrawObjImage(int slot, const DisplayParams& d) {
  if (slot < 0 || !Shown(d)) return;
  DisplayParams drawn = d;
  if (d.blendMode == 100 || d.blendMode == 101) {
    const bool filter = d.blendMode == 101;
    // Mode 101 becomes blend 0 with the colour itself as tone; mode 100 becomes blend 4 with the
    // colour minus 255, so a component of 200 gives a tone of -55 and 255 gives 0.
    drawn.blendMode = filter ? 0 : 4;
    drawn.toneR = d.colourR - (filter ? 0 : 255);
    drawn.toneG = d.colourG - (filter ? 0 : 255);
    drawn.toneB = d.colourB - (filter ? 0 : 255);
    // The colour amount acts as a second opacity: alpha 128 with amount 128 gives 128 * 128 / 255
    // = 64.
    drawn.alpha = static_cast<uint8_t>(std::clamp(d.alpha * d.colourAmount / 255, 0, 255));
    drawn.grey = drawn.reverse = 0;
    // The colour has moved into the tone above; left in place it would be applied a second time.
    drawn.colourR = drawn.colourG = drawn.colourB = drawn.colourAmount = 0;
    drawn.brightness = 0;
  }
  // CalcImageRect chooses by the same Turned test, so the marked rectangle belongs to the drawer
  // used here. Change both together.
  if (Turned(drawn)) {
    G00FsDrawRotated(slot, &drawn);
  } else {
    G00FsDraw(slot, &drawn);
  }
}

// The clip of a drawer: the descriptor's (the whole screen when none) within DrawClip.
bool DrawerClip(const DisplayParams& d, int32_t (&c)[4]) {
  // Only all four values at -1 mean no clip; a single -1 is an ordinary coordinate.
  const bool none = d.clipX1 == -1 && d.clipY1 == -1 && d.clipX2 == -1 && d.clipY2 == -1;
  c[0] = std::max(none ? 0 : d.clipX1, DrawClip.x1);
  c[1] = std::max(none ? 0 : d.clipY1, DrawClip.y1);
  c[2] = std::min(none ? DrawSurface.width - 1 : d.clipX2, DrawClip.x2);
  c[3] = std::min(none ? DrawSurface.height - 1 : d.clipY2, DrawClip.y2);
  return c[0] <= c[2] && c[1] <= c[3];
}

void DrawObjFilter(const ObjectRecord& r, const DisplayParams& d) {
  int32_t c[4];
  if (!Shown(d) || !DrawerClip(d, c)) return;
  const int32_t x1 = d.x + r.filterRect[0];
  const int32_t y1 = d.y + r.filterRect[1];
  const int32_t x2 = d.x + r.filterRect[2];
  const int32_t y2 = d.y + r.filterRect[3];
  const int windowAlpha = std::clamp(d.alpha * d.colourAmount / 255, 0, 255);
  // Mode 101 is a plain fill with the colour, with an empty mask and none of the descriptor's
  // other effects.
  if (d.blendMode == 101) {
    FillRectColor({DrawSurface.pixels, DrawSurface.width, DrawSurface.height, x1, y1, x2, y2,
                   d.colourR, d.colourG, d.colourB, c[0], c[1], c[2], c[3], TileMask{}, windowAlpha,
                   0});
    return;
  }
  FilterRectRecord f{};
  f.pixels = DrawSurface.pixels;
  f.width = DrawSurface.width;
  f.height = DrawSurface.height;
  f.x1 = x1;
  f.y1 = y1;
  f.y2 = y2;
  f.clipX1 = c[0];
  f.clipY1 = c[1];
  f.clipX2 = c[2];
  f.clipY2 = c[3];
  // Mode 100 sets only tone and alpha; the mask, the other effects and the mode keep the zeros
  // from the initialisation of f.
  if (d.blendMode == 100) {
    f.toneR = d.colourR - 255;
    f.toneG = d.colourG - 255;
    f.toneB = d.colourB - 255;
    f.alpha = windowAlpha;
  } else {
    f.mask = {d.maskPattern, d.maskShift,   d.maskOffset,  d.maskWidth,
              d.maskHeight,  d.maskOriginX, d.maskOriginY, d.maskInvert};
    f.grey = d.grey;
    f.reverse = d.reverse;
    f.colourR = d.colourR;
    f.colourG = d.colourG;
    f.colourB = d.colourB;
    f.colourAmount = d.colourAmount;
    f.toneR = d.toneR;
    f.toneG = d.toneG;
    f.toneB = d.toneB;
    f.brightness = d.brightness;
    f.alpha = d.alpha;
    f.mode = d.blendMode;
  }
  FilterRectInPlace(x2, f);
}

// Texts are drawn at their laid-out size: zoom and rotation do not apply.
void DrawObjText(const ObjTextWork& text, const DisplayParams& d) {
  int32_t c[4];
  if (!Shown(d) || text.laidOut.handle == 0 || !DrawerClip(d, c)) return;
  FullBlitRecord b{};
  b.dstPixels = DrawSurface.pixels;
  b.dstWidth = DrawSurface.width;
  b.dstHeight = DrawSurface.height;
  b.srcPixels = text.laidOut.As<const uint32_t>();
  b.srcWidth = text.width;
  b.srcHeight = text.height;
  b.useSrcAlpha = 1;
  // Only the vertical position is in the record; the horizontal one goes to FullBlit as its first
  // argument.
  b.destY = d.y;
  b.clipX1 = c[0];
  b.clipY1 = c[1];
  b.clipX2 = c[2];
  b.clipY2 = c[3];
  b.mask = {d.maskPattern, d.maskShift,   d.maskOffset,  d.maskWidth,
            d.maskHeight,  d.maskOriginX, d.maskOriginY, d.maskInvert};
  b.grey = d.grey;
  b.reverse = d.reverse;
  b.colourR = d.colourR;
  b.colourG = d.colourG;
  b.colourB = d.colourB;
  b.colourAmount = d.colourAmount;
  b.toneR = d.toneR;
  b.toneG = d.toneG;
  b.toneB = d.toneB;
  b.brightness = d.brightness;
  b.alpha = d.alpha;
  b.blendMode = d.blendMode;
  FullBlit(d.x, b);
}

// A blank has no cell of its own, so it borrows the size of pattern 0. This keeps the following
// digits in their columns.
int DigitPattern(uint8_t code) { return code == kBlankDigit ? 0 : code; }

// For a cell 24 wide, spacing 0 moves the pen by 24 and spacing 20 by 20; a negative spacing moves
// it to the left.
int NextPen(int pen, int width, const ObjNumberFormat& format) {
  if (format.numSpacing == kNoAdvance) return pen;
  return pen + (format.numSpacing == 0 ? width : format.numSpacing);
}

// Visits the descriptor of each digit a number object draws.
template <typename Visit>
void ForEachDrawnDigit(int slot, const ObjNumberFormat& format, const ObjDigits& digits,
                       const DisplayParams& d, Visit visit) {
  // The slot is checked before any cell size is asked for; an unusable slot means that no digit is
  // visited.
  if (!Shown(d) || slot < 0 || slot >= kG00FsSlotCount) return;
  DisplayParams drawn = d;
  int pen = d.x;
  for (int i = 0; i < std::min(digits.count, 16); ++i) {
    const uint8_t code = digits.digits[i];
    int w = 0, h = 0;
    G00FsGetCellSize(slot, DigitPattern(code), &w, &h);
    // With 24-wide cells, spacing 0 and x 100, the digits blank, 4, 2 are visited as 4 at 124 and
    // 2 at 148. Drawing and area calculation both go through here and so cannot disagree on these
    // places.
    if (code != kBlankDigit) {
      drawn.pattern = code;
      drawn.x = pen;
      visit(drawn);
    }
    pen = NextPen(pen, w, format);
  }
}

void DrawObjNumber(int slot, const ObjNumberFormat& format, const ObjDigits& digits,
                   const DisplayParams& d) {
  ForEachDrawnDigit(slot, format, digits, d,
                    [slot](const DisplayParams& drawn) { G00FsDraw(slot, &drawn); });
}

void DrawObjBustShot(const ObjectWork& w) {
  if (!Shown(w.disp)) return;
  // Ascending order matters: part 0 is the base, and the later parts are drawn over it.
  for (int k = 0; k < 3; ++k) {
    DisplayParams p;
    if (!BustPartDisp(w, k, &p)) continue;
    if (Turned(p)) {
      G00FsDrawRotated(w.bustPartImages[k], &p);
    } else {
      G00FsDraw(w.bustPartImages[k], &p);
    }
  }
}

void DrawObjChildren(int object, const ObjectWork& w) {
  if (!ObjChildren(w.children)) return;
  // ObjChildDispOrder is one shared list, so it is rebuilt for this parent right before it is
  // read.
  BuildObjChildDispOrder(w.children, Gameexe.tables.objectSettings[object]);
  const ObjChildRecord* children = ObjChildren(w.children);
  for (int k = 0; k < ObjChildDispOrder.count; ++k) {
    const ObjChildRecord& c = children[ObjChildDispOrder.order[k]];
    switch (c.record.type) {
      case kObjImage:
      case kObjThumbnail:
        DrawObjImage(c.imageSlot, c.disp);
        break;
      case kObjFilter:
        DrawObjFilter(c.record, c.disp);
        break;
      case kObjText:
        DrawObjText(c.text, c.disp);
        break;
      case kObjNumber:
        DrawObjNumber(c.imageSlot, c.record.numberFormat, c.digits, c.disp);
        break;
      // Children of the remaining types, parents among them, draw nothing, so the nesting ends at
      // one level.
      default:
        break;
    }
  }
}

// The area an object's drawer can write, whatever the DrawClip; objects drawn in one of the
// object levels, for the drawing of one pass.
struct ObjDrawArea {
  int32_t x1, y1, x2, y2;
};
// The inverted extremes are the neutral start for Unite, where the first rectangle replaces them,
// and they fail the DrawClip test in DrawObjListLevel, so an object that draws nothing is skipped.
constexpr ObjDrawArea kDrawsNothing{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
constexpr ObjDrawArea kDrawsAnywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
constexpr int kLowestLevel = -1;
// Levels -1 to 11; the arrays are indexed by level - kLowestLevel, so level 0 is at index 1.
constexpr int kLevelCount = 13;

// How an entry is drawn: through its placed record or by its type's drawer.
enum class ObjDrawWay : int8_t { kPlaced, kByType };

struct ObjDrawEntry {
  int32_t object;
  ObjDrawArea area;
  ObjDrawWay way;
};

// The selection rules of a pass's drawing.
struct ObjDrawRules {
  int side, lower, upper, transition, normalPass;
  // All five fields take part, so a prepared list is reused only for exactly the same pass.
  friend bool operator==(const ObjDrawRules&, const ObjDrawRules&) = default;
};

struct ObjDrawListRecord {
  bool prepared;
  ObjDrawRules rules;
  int start[kLevelCount + 1];  // the entries of level L are start[L + 1] up to start[L + 2]
  ObjDrawEntry entries[kObjMaxCount];
  // Runs parallel to entries: placed[k] belongs to entries[k] and has meaning only while that
  // entry's way is kPlaced.
  G00FsPlacedDraw placed[kObjMaxCount];  // of the entries drawn through a placed record
  int8_t bands[kLevelCount];  // 1 when each of the level's drawers writes a pixel the same
                              // whatever the DrawClip
};
ObjDrawListRecord ObjDrawList;

// Corners may come in either order, as a filter rectangle's offsets can be reversed.
void Unite(ObjDrawArea* area, int x1, int y1, int x2, int y2) {
  area->x1 = std::min(area->x1, std::min(x1, x2));
  area->y1 = std::min(area->y1, std::min(y1, y2));
  area->x2 = std::max(area->x2, std::max(x1, x2));
  area->y2 = std::max(area->y2, std::max(y1, y2));
}

void UniteImage(ObjDrawArea* area, int slot, const DisplayParams& d) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (G00FsCalcDrawnArea(slot, &d, &x1, &y1, &x2, &y2)) Unite(area, x1, y1, x2, y2);
}

// The drawn area of an object and whether its drawer may be run band by band: it writes each
// pixel from that pixel alone, inside the DrawClip. The other kinds (turned images, animations,
// weather, bust shots, children) may be drawn anywhere. An unturned image without effects is
// placed for all the bands and rectangles it is drawn in; way says whether it was.
bool CalcObjDrawArea(const ObjectRecord& r, const ObjectWork& w, ObjDrawArea* area,
                     G00FsPlacedDraw* placed, ObjDrawWay* way) {
  const DisplayParams& d = w.disp;
  *area = kDrawsNothing;
  *way = ObjDrawWay::kByType;
  switch (r.type) {
    case kObjImage:
    case kObjThumbnail:
      // An object that draws nothing keeps the empty area and does not prevent band drawing.
      if (w.imageSlot < 0 || !Shown(d)) return true;
      // Turned images leave the switch for the common end, which reports an unlimited area and no
      // band drawing.
      if (Turned(d)) break;
      if (G00FsPlaceDraw(w.imageSlot, &d, placed)) {
        *way = ObjDrawWay::kPlaced;
        const G00PlacedDraw& p = placed->draw;
        // A placement can succeed with nothing to draw; the area then stays empty and the entry is
        // skipped later.
        if (p.drawn) Unite(area, p.areaX1, p.areaY1, p.areaX2, p.areaY2);
        return true;
      }
      UniteImage(area, w.imageSlot, d);
      return true;
    case kObjFilter:
      if (Shown(d)) {
        Unite(area, d.x + r.filterRect[0], d.y + r.filterRect[1], d.x + r.filterRect[2],
              d.y + r.filterRect[3]);
      }
      return true;
    case kObjText:
      if (Shown(d) && w.text.laidOut.handle != 0 && w.text.width > 0 && w.text.height > 0) {
        Unite(area, d.x, d.y, d.x + w.text.width - 1, d.y + w.text.height - 1);
      }
      return true;
    case kObjNumber:
      // The area is the union of the single digit images, so blanks add nothing, unlike in
      // CalcObjNumberExtent.
      ForEachDrawnDigit(w.imageSlot, r.numberFormat, w.digits, d,
                        [&](const DisplayParams& drawn) { UniteImage(area, w.imageSlot, drawn); });
      return true;
    default:
      break;
  }
  *area = kDrawsAnywhere;
  return false;
}

// The objects of a side that each level draws under the pass's rules, in display order.
void BuildObjDrawList(const ObjDrawRules& rules) {
  // Fills the list in two passes: the first selects and counts per level, the second places the
  // entries. The list and the scratch arrays are shared, so a build replaces the list of any other
  // pass and must not overlap another one.
  const auto [side, lower, upper, transition, normalPass] = rules;
  ObjDrawListRecord& l = ObjDrawList;
  l.prepared = true;
  l.rules = rules;
  std::fill_n(l.start, kLevelCount + 1, 0);
  static int32_t levelOf[kObjMaxCount];
  static int32_t taken[kObjMaxCount];
  const ObjDispOrderList& order = ObjDispOrder[side];
  int count = 0;
  for (int k = 0; k < std::min(order.shownCount, kObjMaxCount); ++k) {
    const int i = order.order[k];
    const ObjectSettings& s = Gameexe.tables.objectSettings[i];
    if (s.level < kLowestLevel || s.level >= kLowestLevel + kLevelCount || s.level < lower)
      continue;
    if (!normalPass && s.thumbnailDisp == 0) continue;
    if (side == 0 && !Selected(side, i, lower, upper, transition)) continue;
    if (!GetObjRecord(i, side)) continue;
    levelOf[count] = s.level - kLowestLevel;
    taken[count++] = i;
    // Counted one place further on, so that the running sum below turns counts into starts. Two
    // objects at level -1 and one at level 1 give starts 0, 2, 2, 3: entries 0 and 1 for level -1,
    // none for level 0, entry 2 for level 1.
    ++l.start[s.level - kLowestLevel + 1];
  }
  for (int v = 0; v < kLevelCount; ++v) {
    l.start[v + 1] += l.start[v];
    l.bands[v] = 1;
  }
  int next[kLevelCount];
  // The write positions advance in a copy, because start must keep the level bounds for drawing.
  // Going through taken in order preserves the display order within each level.
  std::copy_n(l.start, kLevelCount, next);
  for (int k = 0; k < count; ++k) {
    const int i = taken[k];
    const int entry = next[levelOf[k]]++;
    ObjDrawEntry& e = l.entries[entry];
    e.object = i;
    if (!CalcObjDrawArea(*GetObjRecord(i, side), *ReadObjWork(i, side), &e.area, &l.placed[entry],
                         &e.way)) {
      // One drawer that cannot be split rules out band drawing for its whole level.
      l.bands[levelOf[k]] = 0;
    }
  }
}

// Draws a level of the list: the objects whose area meets the DrawClip.
void DrawObjListLevel(int level) {
  ObjDrawListRecord& l = ObjDrawList;
  const int v = level - kLowestLevel;
  const int side = l.rules.side;
  for (int k = l.start[v]; k < l.start[v + 1]; ++k) {
    ObjDrawEntry& e = l.entries[k];
    // Both rectangles are inclusive, so an area that shares just one row or column with the
    // DrawClip is still drawn.
    if (e.area.x1 > DrawClip.x2 || e.area.x2 < DrawClip.x1 || e.area.y1 > DrawClip.y2 ||
        e.area.y2 < DrawClip.y1) {
      continue;
    }
    // When the placed drawing reports failure, the entry changes to kByType for the rest of the
    // list's life, and later rectangles do not try the placement again.
    if (e.way == ObjDrawWay::kPlaced && G00FsDrawPlaced(l.placed[k])) continue;
    // A placed entry whose slot images changed since the list was made is drawn by its type.
    e.way = ObjDrawWay::kByType;
    DrawObjByType(e.object, *GetObjRecord(e.object, side), *ReadObjWork(e.object, side));
  }
}

}  // namespace

// Measures relative to the object's position, blanks included. Three 24 by 32 cells give 0..71 and
// bottom 31 with spacing 0, and 0..63 with spacing 20; spacing -30 puts the pens at 0, -30 and -60
// and gives -60..23.
void CalcObjNumberExtent(int slot, const ObjNumberFormat& format, const ObjDigits& digits,
                         int32_t* left, int32_t* right, int32_t* bottom) {
  *left = 0;
  *right = *bottom = -1;
  int pen = 0;
  for (int i = 0; i < std::min(digits.count, 16); ++i) {
    int w = 0, h = 0;
    G00FsGetCellSize(slot, DigitPattern(digits.digits[i]), &w, &h);
    *left = std::min(*left, pen);
    *right = std::max(*right, pen + w - 1);
    *bottom = std::max(*bottom, h - 1);
    pen = NextPen(pen, w, format);
  }
}

void SetObjDrawnRect(DisplayParams* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!(d->clipX1 == -1 && d->clipY1 == -1 && d->clipX2 == -1 && d->clipY2 == -1)) {
    x1 = std::max(x1, d->clipX1);
    y1 = std::max(y1, d->clipY1);
    x2 = std::min(x2, d->clipX2);
    y2 = std::min(y2, d->clipY2);
  }
  // A rectangle clipped away entirely leaves the old values in d, so callers rely on the fields
  // having been reset to -1 before.
  if (x1 > x2 || y1 > y2) return;
  d->drawnX1 = x1;
  d->drawnY1 = y1;
  d->drawnX2 = x2;
  d->drawnY2 = y2;
}

// The object number is needed only for a parent, whose settings decide the display order of its
// children.
void DrawObjByType(int object, const ObjectRecord& r, const ObjectWork& w) {
  switch (r.type) {
    case kObjImage:
    case kObjThumbnail:
      DrawObjImage(w.imageSlot, w.disp);
      break;
    case kObjFilter:
      DrawObjFilter(r, w.disp);
      break;
    case kObjText:
      DrawObjText(w.text, w.disp);
      break;
    case kObjNumber:
      DrawObjNumber(w.imageSlot, r.numberFormat, w.digits, w.disp);
      break;
    case kObjAnm:
      AnmDraw(w.imageSlot, w.disp, r.anime);
      break;
    case kObjWeather:
      DrawWeather(&w.weather, w.imageSlot, w.disp);
      break;
    case kObjBustShot:
      DrawObjBustShot(w);
      break;
    case kObjParent:
      DrawObjChildren(object, w);
      break;
    default:
      break;
  }
}

void MarkObjSideRedraw(int side, int lower, int upper, int transition) {
  const int count = ObjCount();
  for (int i = NextUnsettledObj(side, 0, count); i < count;
       i = NextUnsettledObj(side, i + 1, count)) {
    // Objects outside the rules are passed over before NoteObjSettled, so this pass does not note
    // them as settled.
    if (!Selected(side, i, lower, upper, transition)) continue;
    MarkObjRedraw(GetObjRecord(i, side), GetObjWork(i, side));
    NoteObjSettled(i, side);
  }
}

void SaveObjSideDrawState(int side, int lower, int upper, int transition) {
  const int count = ObjCount();
  for (int i = NextUnsettledObj(side, 0, count); i < count;
       i = NextUnsettledObj(side, i + 1, count)) {
    // The arguments should be those of the preceding marking: committing an object that was not
    // marked would make its previous record equal to the current one and lose the change.
    if (!Selected(side, i, lower, upper, transition)) continue;
    SaveObjDrawState(GetObjRecord(i, side), GetObjWork(i, side));
    NoteObjSettled(i, side);
  }
}

int PrepareObjSideDraw(int side, int lower, int upper, int transition, int normalPass,
                       int topLevel) {
  if (side != 0 && side != 1) return 0;
  BuildObjDrawList({side, lower, upper, transition, normalPass});
  // For topLevel 3 the indices 0 to 4 are checked, which are levels -1 to 3; higher values stop at
  // the last level.
  const int top = std::min(topLevel - kLowestLevel, kLevelCount - 1);
  for (int v = 0; v <= top; ++v) {
    // The list stays prepared even with this result, so the caller can still draw from it one
    // rectangle at a time.
    if (ObjDrawList.bands[v] == 0) return 0;
  }
  return 1;
}

// The prepared areas and placements are a snapshot. Objects that move or appear while it is in
// force are not picked up, so the list has to be ended before the next change.
void EndObjSideDraw() { ObjDrawList.prepared = false; }

void DrawObjSideLevel(int side, int level, int lower, int upper, int transition, int normalPass) {
  if (side != 0 && side != 1) return;
  // The level indexes the list's start array, so anything outside -1 to 11 must stop here.
  if (level < kLowestLevel || level >= kLowestLevel + kLevelCount) return;
  if (DebugModeFlag != 0) {
    const int shown = ObjEngine.debugDisplayLevel();
    // Debug setting 1 leaves only level 0, setting 2 everything but level 0, and setting 3
    // nothing.
    if (shown == 3 || (shown == 1 && level != 0) || (shown == 2 && level == 0)) return;
  }
  const ObjDrawRules rules{side, lower, upper, transition, normalPass};
  if (ObjDrawList.prepared && ObjDrawList.rules == rules) {
    DrawObjListLevel(level);
    return;
  }
  // Other rules overwrite a list that was prepared, and EndObjSideDraw then drops it, so a later
  // call with the prepared rules builds its own again instead of using wrong entries.
  BuildObjDrawList(rules);
  DrawObjListLevel(level);
  EndObjSideDraw();
}

}  // namespace sf
