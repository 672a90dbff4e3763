#include "scene_effects/wipe_slides.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "render/render_hooks.h"
#include "scene_effects/mask_shapes.h"
#include "scene_effects/wipe.h"
#include "scene_effects/wipe_fades.h"

namespace sf {
namespace {

constexpr int kBankWipeOld = 26;
constexpr int kBankWipeNew = 27;
constexpr int kSlotOffsetX = 9;
constexpr int kSlotOffsetY = 10;
constexpr int kSlotStrips = 19;  // 19, 20: x, y of the first strip set; 21, 22 of the second
constexpr int kStripAlphaUnmasked = 160;

int E(int i) { return WipeParams.effect[i - 1]; }

struct Rect {
  int x1, y1, x2, y2;
  Rect Moved(int dx, int dy) const { return {x1 + dx, y1 + dy, x2 + dx, y2 + dy}; }
};

// r cut to by; false when nothing is left.
bool Cut(Rect& r, const Rect& by) {
  r.x1 = std::max(r.x1, by.x1);
  r.y1 = std::max(r.y1, by.y1);
  r.x2 = std::min(r.x2, by.x2);
  r.y2 = std::min(r.y2, by.y2);
  return r.x1 <= r.x2 && r.y1 <= r.y2;
}

Rect OldRect() {
  const WipeParamsRecord& p = WipeParams;
  return {p.oldX1, p.oldY1, p.oldX2, p.oldY2};
}

// The two pictures: bank 26 holds the old one at its place on the screen, bank 27 the new one
// with the new-picture rectangle's corner where the old one's lies.
struct Picture {
  const ImageBankRecord& bank;
  int originX, originY;  // the bank pixel at the old-picture rectangle's top-left corner
};
Picture OldPicture() { return {ImageBank[kBankWipeOld], WipeParams.oldX1, WipeParams.oldY1}; }
Picture NewPicture() { return {ImageBank[kBankWipeNew], WipeParams.newX1, WipeParams.newY1}; }

// The picture shifted by (dx, dy) from its place, shown only inside show and the clip.
void DrawShifted(const Picture& picture, int dx, int dy, Rect show, const Rect& clip) {
  if (!Cut(show, clip)) return;
  const WipeParamsRecord& p = WipeParams;
  SimpleBlit(p.oldX1 + dx,
             {DrawSurface.pixels, DrawSurface.width, DrawSurface.height, picture.bank.Pixels(),
              picture.bank.width, picture.bank.height, picture.originX, picture.originY, 0,
              p.oldY1 + dy, show.x1, show.y1, show.x2, show.y2, 255});
}

// The picture's area (screen coordinates at its place) stretched whole into the part of into
// that lies in the transition rectangle, drawn within the clip. The stretch does not depend on
// the clip, so a partial redraw draws the pixels of the whole frame.
void DrawSqueezed(const Picture& picture, const Rect& area, Rect into, const Rect& clip) {
  if (!Cut(into, OldRect())) return;
  Rect visible = into;
  if (!Cut(visible, clip)) return;
  const WipeParamsRecord& p = WipeParams;
  const int sx = picture.originX - p.oldX1, sy = picture.originY - p.oldY1;
  StretchBlitRecord r{};
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  r.dstX1 = into.x1;
  r.dstY1 = into.y1;
  r.dstX2 = into.x2;
  r.dstY2 = into.y2;
  r.srcPixels = picture.bank.Pixels();
  r.srcWidth = picture.bank.width;
  r.srcHeight = picture.bank.height;
  r.srcX1 = area.x1 + sx;
  r.srcY1 = area.y1 + sy;
  r.srcX2 = area.x2 + sx;
  r.srcY2 = area.y2 + sy;
  r.areaWidth = picture.bank.width;
  r.areaHeight = picture.bank.height;
  r.clipX1 = visible.x1;
  r.clipY1 = visible.y1;
  r.clipX2 = visible.x2;
  r.clipY2 = visible.y2;
  r.alpha = 255;
  r.blendMode = kBlendNormal;
  StretchBlit(r);
}

// The picture shifted by (dx, dy) and shown only inside its shifted rectangle and the clip,
// through the tile mask at the alpha.
void DrawShiftedMasked(const Picture& picture, int dx, int dy, const TileMask& mask, int alpha,
                       const Rect& clip) {
  Rect show = OldRect().Moved(dx, dy);
  if (!Cut(show, clip)) return;
  const WipeParamsRecord& p = WipeParams;
  FullBlitRecord r{};
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  r.srcPixels = picture.bank.Pixels();
  r.srcWidth = picture.bank.width;
  r.srcHeight = picture.bank.height;
  r.originX = picture.originX;
  r.originY = picture.originY;
  r.destY = p.oldY1 + dy;
  r.clipX1 = show.x1;
  r.clipY1 = show.y1;
  r.clipX2 = show.x2;
  r.clipY2 = show.y2;
  r.mask = mask;
  r.alpha = alpha;
  r.blendMode = kBlendNormal;
  FullBlit(p.oldX1 + dx, r);
}

// A slot's offset this frame: its own value, or with quartic the slowing-down rule over the
// progress.
int Offset(int slot, bool quartic) {
  const WipeAnimValue& v = WipeAnim[slot];
  if (!quartic) return v.anim.current;
  return WipeQuarticSlowDown(v.start, v.end, WipeAnim[kWipeAnimProgress].anim.current,
                             WipeParams.time);
}

bool Vertical(int e1) { return e1 == 0 || e1 == 1; }

// A strip slide's first picture is the one that stays in place; the moving one is drawn twice.
bool StripsEnter(int type) { return type == 34 || type == 36 || type == 38; }
bool StripsMasked(int type) { return type != 38 && type != 39; }

void DrawStrips(const Picture& moving, const Rect& clip) {
  const bool quartic = E(3) == 1;
  int offset[4];
  for (int i = 0; i < 4; ++i) offset[i] = Offset(kSlotStrips + i, quartic);
  TileMask mask{};
  int alpha = kStripAlphaUnmasked;
  if (StripsMasked(WipeParams.type) && WipeWork.mask.block.data != nullptr) {
    const MaskImage& m = WipeWork.mask;
    mask = {m.block.As<const std::uint8_t>(),
            0,
            0,
            m.width,
            m.height,
            WipeWork.maskOriginX,
            WipeWork.maskOriginY,
            0};
    alpha = 255;
  }
  DrawShiftedMasked(moving, offset[0], offset[1], mask, alpha, clip);
  if (mask.pixels != nullptr) mask.invert = 1;
  DrawShiftedMasked(moving, offset[2], offset[3], mask, alpha, clip);
}

// The halves of a split: the first (top or left) and second (bottom or right) halves' areas.
void SplitHalves(Rect (&halves)[2]) {
  const WipeParamsRecord& p = WipeParams;
  const Rect whole = OldRect();
  if (E(1) == 0) {
    halves[0] = {whole.x1, whole.y1, whole.x2, whole.y1 + p.height / 2 - 1};
    const int second = p.oldY1 + (p.height + 1) / 2;
    halves[1] = {whole.x1, second, whole.x2, p.oldY1 + 2 * ((p.height + 1) / 2) - 1};
  } else {
    halves[0] = {whole.x1, whole.y1, whole.x1 + p.width / 2 - 1, whole.y2};
    const int second = p.oldX1 + (p.width + 1) / 2;
    halves[1] = {second, whole.y1, p.oldX1 + 2 * ((p.width + 1) / 2) - 1, whole.y2};
  }
}

enum class HalfDraw { kInPlace, kMoved, kSqueezed };

void DrawHalf(const WipeHalfRecord& half, const Picture& picture, HalfDraw how, const Rect& clip) {
  const int offset = half.offset.anim.current;
  const bool vertical = E(1) == 0;
  const int dx = vertical ? 0 : offset, dy = vertical ? offset : 0;
  const Rect region{half.region[0], half.region[1], half.region[2], half.region[3]};
  Rect visible = region.Moved(dx, dy);
  if (!Cut(visible, region)) return;
  switch (how) {
    case HalfDraw::kInPlace:
      DrawShifted(picture, 0, 0, visible, clip);
      break;
    case HalfDraw::kMoved:
      DrawShifted(picture, dx, dy, visible, clip);
      break;
    case HalfDraw::kSqueezed: {
      const Rect source{half.source[0], half.source[1], half.source[2], half.source[3]};
      DrawSqueezed(picture, source, visible, clip);
      break;
    }
  }
}

}  // namespace

int WipeQuarticSlowDown(int start, int end, int t, int time) {
  if (t >= time || start == end || time <= 0) return end;
  // (T - t)^4 of a long transition leaves 64 bits: the fraction is taken in double.
  const double rest = static_cast<double>(time - static_cast<std::int64_t>(t)) / time;
  const double value = end + (static_cast<double>(start) - end) * rest * rest * rest * rest;
  return static_cast<int>(std::round(value));
}

void WipeSetupSlide() {
  const WipeParamsRecord& p = WipeParams;
  switch (E(1)) {
    case 0:
      WipeAnimSetSlot(kSlotOffsetY, -p.height, 0, p.time);
      break;
    case 1:
      WipeAnimSetSlot(kSlotOffsetY, p.height, 0, p.time);
      break;
    case 2:
      WipeAnimSetSlot(kSlotOffsetX, -p.width, 0, p.time);
      break;
    default:
      WipeAnimSetSlot(kSlotOffsetX, p.width, 0, p.time);
      break;
  }
}

void WipeSetupStrips() {
  const WipeParamsRecord& p = WipeParams;
  const int type = p.type;
  if (StripsMasked(type)) {
    const bool across = type == 34 || type == 35 ? E(1) != 0 : E(1) == 0;
    WipeWork.maskOriginX = p.dstX;
    WipeWork.maskOriginY = p.dstY;
    // Both copies drawn without their strips would show a wrong picture: without the mask the
    // transition is the fade.
    if (MaskDrawShape(kMaskBars, E(3), WipeWork.mask, p.width, p.height, across ? 1 : 0, E(2),
                      E(4)) == 0) {
      WipeFallBackToFade();
      return;
    }
  }
  const bool sideways = E(1) != 0;
  const int d = sideways ? p.width : p.height;
  const int moving = sideways ? 0 : 1;  // the axis the strips move on
  for (int set = 0; set < 2; ++set) {
    const int toward = set == 0 ? -d : d;
    const int slot = kSlotStrips + 2 * set;
    if (StripsEnter(type)) {
      WipeAnimSetSlot(slot + moving, toward, 0, p.time);
    } else {
      WipeAnimSetSlot(slot + moving, 0, toward, p.time);
    }
    WipeAnimSetSlot(slot + 1 - moving, 0, 0, p.time);
  }
}

void WipeSetupSplit() {
  const WipeParamsRecord& p = WipeParams;
  Rect halves[2];
  SplitHalves(halves);
  const int d1 = (E(1) == 0 ? p.height : p.width) / 2;
  const int d2 = ((E(1) == 0 ? p.height : p.width) + 1) / 2;
  const bool inward = p.type == 112 || p.type == 115 || p.type == 116 || p.type == 118;
  const int sign = inward ? 1 : -1;
  // New halves 0 and 1 arrive at 0; old halves 2 and 3 leave from 0.
  const int starts[4] = {-sign * d1, sign * d2, 0, 0};
  const int ends[4] = {0, 0, sign * d1, -sign * d2};
  for (int i = 0; i < kWipeHalfCount; ++i) {
    WipeHalfRecord& half = WipeHalf[i];
    const Rect& area = halves[i % 2];
    const int corners[4] = {area.x1, area.y1, area.x2, area.y2};
    std::copy(corners, corners + 4, half.region);
    std::copy(corners, corners + 4, half.source);
    half.offset.start = starts[i];
    half.offset.end = ends[i];
    half.offset.duration = p.time;
  }
}

void WipeDrawSlide(int x1, int y1, int x2, int y2) {
  const WipeParamsRecord& p = WipeParams;
  const Rect clip{x1, y1, x2, y2};
  const int e1 = E(1);
  const bool vertical = Vertical(e1);
  const int v = Offset(vertical ? kSlotOffsetY : kSlotOffsetX, E(2) == 1);
  // The old picture lies just beyond the new picture's leading edge.
  int oldV = 0;
  switch (e1) {
    case 0:
      oldV = v + (p.height + 1);
      break;
    case 1:
      oldV = v - (p.height + 1);
      break;
    case 2:
      oldV = v + (p.width + 1);
      break;
    default:
      oldV = v - (p.width + 1);
      break;
  }
  const int newDx = vertical ? 0 : v, newDy = vertical ? v : 0;
  const int oldDx = vertical ? 0 : oldV, oldDy = vertical ? oldV : 0;
  const Rect whole = OldRect();
  const Rect oldAt = whole.Moved(oldDx, oldDy), newAt = whole.Moved(newDx, newDy);
  const Picture old = OldPicture(), next = NewPicture();
  switch (p.type) {
    case 16:
    case 18:
      DrawSqueezed(old, whole, oldAt, clip);
      break;
    case 20:
      DrawShifted(old, 0, 0, oldAt, clip);
      break;
    default:
      DrawShifted(old, oldDx, oldDy, oldAt, clip);
      break;
  }
  switch (p.type) {
    case 17:
    case 18:
      DrawSqueezed(next, whole, newAt, clip);
      break;
    case 21:
      DrawShifted(next, 0, 0, newAt, clip);
      break;
    default:
      DrawShifted(next, newDx, newDy, newAt, clip);
      break;
  }
}

void WipeDrawStripsIn(int x1, int y1, int x2, int y2) {
  WipeDrawOld(x1, y1, x2, y2);
  DrawStrips(NewPicture(), {x1, y1, x2, y2});
}

void WipeDrawStripsOut(int x1, int y1, int x2, int y2) {
  WipeDrawNew(x1, y1, x2, y2);
  DrawStrips(OldPicture(), {x1, y1, x2, y2});
}

void WipeDrawSplit(int x1, int y1, int x2, int y2) {
  const Rect clip{x1, y1, x2, y2};
  HalfDraw oldHow = HalfDraw::kMoved, newHow = HalfDraw::kMoved;
  switch (WipeParams.type) {
    case 112:
    case 114:
      oldHow = HalfDraw::kInPlace;
      break;
    case 113:
    case 115:
      newHow = HalfDraw::kInPlace;
      break;
    case 118:
      oldHow = HalfDraw::kSqueezed;
      break;
    case 119:
      newHow = HalfDraw::kSqueezed;
      break;
    default:
      break;
  }
  const Picture old = OldPicture(), next = NewPicture();
  DrawHalf(WipeHalf[2], old, oldHow, clip);
  DrawHalf(WipeHalf[3], old, oldHow, clip);
  DrawHalf(WipeHalf[0], next, newHow, clip);
  DrawHalf(WipeHalf[1], next, newHow, clip);
}

}  // namespace sf
