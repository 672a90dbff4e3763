/*
 * Draws the debug marks of front-side objects and their children straight onto DrawSurface, as
 * nested line rings and, for buttons and the selection, over inverted pixels. The rectangles come
 * ready made from the work and child records; nothing here computes them, so a mark is only as
 * current as those records. Every marking walk raises DebugOverlayDrawn, which stays up until
 * TakeDebugObjOverlayRequest reads and clears it. The last two functions draw nothing and look up
 * an image name instead.
 */
#include "objects/obj_debug_overlay.h"

#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"

namespace sf {

int DebugOverlayDrawn = 0;

namespace {

// White outside and inside with black between, so that some ring stands out on a light as well as
// on a dark picture.
constexpr ObjDebugColours kNormalColours = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
constexpr ObjDebugColours kSelectionColours = {
    {0, 0, 255}, {255, 255, 0}, {255, 255, 0}, {0, 0, 255}};
constexpr int kRingCount = 4;

bool IsImageLike(int type) {
  return type == kObjImage || type == kObjFilter || type == kObjText || type == kObjNumber ||
         type == kObjThumbnail;
}

bool IsButton(const ObjectRecord& record) {
  return record.type != kObjNone && record.button.act >= 0 && record.button.act < kBtnObjCount;
}

// Corners are inclusive: 5,5,5,5 is a single pixel and not empty, while a right edge of 4 against
// a left edge of 5 is.
bool IsEmpty(const int32_t (&rect)[4]) { return rect[2] < rect[0] || rect[3] < rect[1]; }

// Ring i of a rectangle, i pixels inside it; false once the rings have met.
bool Ring(int i, int x1, int y1, int x2, int y2, int32_t (&ring)[4]) {
  // For 10,10 to 15,15 the rings are 10..15, 11..14 and 12..13; ring 3 would be 13..12, so the
  // result is false and the frame has three rings.
  ring[0] = x1 + i;
  ring[1] = y1 + i;
  ring[2] = x2 - i;
  ring[3] = y2 - i;
  return ring[0] <= ring[2] && ring[1] <= ring[3];
}

FillRectRecord ColouredLine(const uint8_t (&colour)[3], int x1, int y1, int x2, int y2) {
  FillRectRecord line = DrawSurfaceFill(x1, y1, x2, y2, DrawClip);
  line.red = colour[0];
  line.green = colour[1];
  line.blue = colour[2];
  line.alpha = 255;
  return line;
}

// Inverted and framed in the colours, as a button or the selection is marked.
void MarkRect(const int32_t (&rect)[4], const ObjDebugColours& colours) {
  // The inversion has to come first: after the frame it would turn the rings into their negatives
  // too.
  InvertObjDebugRect(rect[0], rect[1], rect[2], rect[3]);
  DrawObjDebugFrame(colours, rect[0], rect[1], rect[2], rect[3]);
  DebugOverlayDrawn = 1;
}

// Without a work record count is left untouched, so callers set it to 0 beforehand and also test
// the pointer before indexing.
ObjChildRecord* ChildrenOf(int parent, int* count) {
  const ObjectWork* work = GetObjWork(parent, 0);
  if (!work) return nullptr;
  *count = work->children.count;
  return ObjChildren(work->children);
}

// The thumbnail pair of an image slot's file name.
const char* SlotThumbnailName(int slot) {
  if (slot < 0 || slot >= kG00FsSlotCount) return nullptr;
  return ObjEngine.lookupThumbnailName(G00FsTable[slot].name);
}

}  // namespace

int TakeDebugObjOverlayRequest() {
  const int drawn = DebugOverlayDrawn;
  DebugOverlayDrawn = 0;
  return drawn;
}

void InvertObjDebugRect(int x1, int y1, int x2, int y2) {
  // The right edge is missing here because FilterRectInPlace takes it as its own argument.
  FilterRectRecord filter = DrawSurfaceFilter(x1, y1, y2, DrawClip);
  filter.reverse = 255;
  filter.alpha = 255;
  FilterRectInPlace(x2, filter);
}

void DrawObjDebugFrame(const ObjDebugColours& colours, int x1, int y1, int x2, int y2) {
  int32_t r[4];
  for (int i = 0; i < kRingCount && Ring(i, x1, y1, x2, y2, r); ++i) {
    DrawLine(ColouredLine(colours[i], r[0], r[1], r[2], r[1]));
    // A ring of one row is complete with its top line; drawing the bottom line would only repeat
    // it.
    if (r[1] == r[3]) continue;
    DrawLine(ColouredLine(colours[i], r[0], r[3], r[2], r[3]));
    if (r[3] - r[1] < 2) continue;
    // The sides leave out the corner rows, which the horizontal lines have covered. With rows 10
    // and 11 they would run from 11 to 10, hence the skip above.
    DrawLine(ColouredLine(colours[i], r[0], r[1] + 1, r[0], r[3] - 1));
    DrawLine(ColouredLine(colours[i], r[2], r[1] + 1, r[2], r[3] - 1));
  }
}

void DrawButtonDebugRects() {
  for (int i = 0; i < ObjCount(); ++i) {
    const ObjectRecord& record = *GetObjRecord(i, 0);
    if (IsButton(record)) MarkRect(GetObjWork(i, 0)->hitRect, kNormalColours);
    // A parent that is itself a button gets its own mark as well as those of its children.
    if (record.type == kObjParent) DrawChildButtonDebugRects(i);
  }
}

void DrawChildButtonDebugRects(int parent) {
  int count = 0;
  ObjChildRecord* children = ChildrenOf(parent, &count);
  for (int c = 0; children && c < count; ++c) {
    if (IsButton(children[c].record)) MarkRect(children[c].hitRect, kNormalColours);
  }
}

void DrawShownDebugRects() {
  for (int i = 0; i < ObjCount(); ++i) {
    const ObjectRecord& record = *GetObjRecord(i, 0);
    const int32_t(&shown)[4] = GetObjWork(i, 0)->shownRect;
    if (IsImageLike(record.type) && !IsEmpty(shown)) {
      DrawObjDebugFrame(kNormalColours, shown[0], shown[1], shown[2], shown[3]);
      DebugOverlayDrawn = 1;
    }
    if (record.type == kObjParent) DrawChildShownDebugRects(i);
  }
}

void DrawChildShownDebugRects(int parent) {
  int count = 0;
  ObjChildRecord* children = ChildrenOf(parent, &count);
  for (int c = 0; children && c < count; ++c) {
    const int32_t(&shown)[4] = children[c].shownRect;
    if (!IsImageLike(children[c].record.type) || IsEmpty(shown)) continue;
    int32_t r[4];
    for (int i = 0; i < kRingCount && Ring(i, shown[0], shown[1], shown[2], shown[3], r); ++i) {
      DrawRectOutline(ColouredLine(kNormalColours[i], r[0], r[1], r[2], r[3]));
    }
    DebugOverlayDrawn = 1;
  }
}

void DrawSelectedObjDebugRect() {
  int object = -1, child = -1;
  if (ObjEngine.debugSelection(&object, &child) == 0) return;
  const ObjectRecord* record = GetObjRecord(object, 0);
  if (!record) return;
  int count = 0;
  ChildrenOf(object, &count);
  // A child index outside the parent's list is no error: the selection then falls back to the
  // object itself.
  if (child >= 0 && child < count) {
    DrawSelectedChildDebugRect(object, child);
    return;
  }
  if (IsImageLike(record->type)) {
    const int32_t(&shown)[4] = GetObjWork(object, 0)->shownRect;
    if (!IsEmpty(shown)) MarkRect(shown, kSelectionColours);
  } else if (record->type == kObjParent) {
    DrawSelectedChildrenDebugRects(object);
  }
}

void DrawSelectedChildDebugRect(int parent, int child) {
  int count = 0;
  ObjChildRecord* children = ChildrenOf(parent, &count);
  if (!children || child < 0 || child >= count) return;
  const ObjChildRecord& c = children[child];
  if (IsImageLike(c.record.type) && !IsEmpty(c.shownRect)) MarkRect(c.shownRect, kSelectionColours);
}

void DrawSelectedChildrenDebugRects(int parent) {
  int count = 0;
  ObjChildRecord* children = ChildrenOf(parent, &count);
  for (int c = 0; children && c < count; ++c) DrawSelectedChildDebugRect(parent, c);
}

const char* GetFirstObjImageName() {
  for (int i = 0; i < ObjCount(); ++i) {
    const ObjectRecord& record = *GetObjRecord(i, 0);
    const ObjectWork& work = *GetObjWork(i, 0);
    // The first object of one of these types decides, even when its name turns out null; later
    // objects are not tried.
    switch (record.type) {
      case kObjImage:
      case kObjWeather:
        return SlotThumbnailName(work.imageSlot);
      case kObjBustShot:
        for (int slot : work.bustPartImages) {
          if (slot >= 0 && slot < kG00FsSlotCount) return G00FsTable[slot].name;
        }
        return nullptr;
      case kObjParent:
        // A parent's own image goes before those of its children.
        if (const char* own = SlotThumbnailName(work.imageSlot)) return own;
        return GetFirstChildImageName(i);
      default:
        break;
    }
  }
  return nullptr;
}

const char* GetFirstChildImageName(int parent) {
  int count = 0;
  ObjChildRecord* children = ChildrenOf(parent, &count);
  for (int c = 0; children && c < count; ++c) {
    if (children[c].record.type == kObjImage) return SlotThumbnailName(children[c].imageSlot);
  }
  return nullptr;
}

}  // namespace sf
