/*
 * Scales the pictures of the zoom transitions between an anchor rectangle and the whole transition
 * rectangle, or along the zoom blit's curve. A set-up only writes start and end values, with a
 * duration, into the shared animation slots; the drawers read the slots' current values back and
 * lay one picture over the other. So a set-up and its drawer must agree on the slot numbers and on
 * what each transition type puts there. Types 162 and 187 run in two halves, and their second
 * set-up refills the same slots and starts them itself.
 */
#include "scene_effects/wipes/wipe_zooms.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/zoom_blit.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_parts.h"

namespace sf {
namespace {

// Carries the zoom value of 185 to 187, which the perspective drawer passes straight to the zoom
// blit.
constexpr int kSlotZoomValue = 3;
constexpr int kSlotRect = 11;        // 11..14
constexpr int kSlotSecondRect = 15;  // 15..18
constexpr int kLastAnchorKind = 11;
constexpr int kHighAlpha = 319;  // stays opaque for the first 64/319 of the time

// Spreads a moving rectangle over four neighbouring slots in the order x1, y1, x2, y2, which the
// drawers read back as one rectangle through WipeSlotRect. It does not start the slots; the
// second-phase set-ups do that through StartRect.
void SetRect(int first, const WipeRect& from, const WipeRect& to, int duration) {
  WipeAnimSetSlot(first, from.x1, to.x1, duration);
  WipeAnimSetSlot(first + 1, from.y1, to.y1, duration);
  WipeAnimSetSlot(first + 2, from.x2, to.x2, duration);
  WipeAnimSetSlot(first + 3, from.y2, to.y2, duration);
}

void StartRect(int first) {
  for (int slot = first; slot < first + 4; ++slot) WipeAnimStart(slot, 0);
}

WipeRect Anchor(int kind) {
  WipeRect r{};
  WipeZoomAnchor(kind, r.x1, r.y1, r.x2, r.y2);
  return r;
}

// 165 and 166: the rectangle (E3, E4)-(E5, E6) ordered and clamped into the transition
// rectangle, written back.
WipeRect GivenAnchor() {
  // The array counts from 0, so e[2] is E3. With E3 = 700, E5 = -20 and a rectangle from 0 to 639,
  // the swap gives -20 and 700 and the clamp 0 and 639. Clamping keeps the order, so the result
  // stays ordered.
  int* e = WipeParams.effect;
  if (e[2] > e[4]) std::swap(e[2], e[4]);
  if (e[3] > e[5]) std::swap(e[3], e[5]);
  const WipeRect whole = WipeOldRect();
  e[2] = std::clamp(e[2], whole.x1, whole.x2);
  e[4] = std::clamp(e[4], whole.x1, whole.x2);
  e[3] = std::clamp(e[3], whole.y1, whole.y2);
  e[5] = std::clamp(e[5], whole.y1, whole.y2);
  return {e[2], e[3], e[4], e[5]};
}

// An index outside 0 to 9 falls back to 75, the largest base. With index 3 the base is 30, so 185
// runs its zoom value from 210 down to 120.
int PerspectiveBase() {
  static constexpr int kBase[10] = {0, 10, 20, 30, 40, 50, 55, 60, 65, 70};
  const int e2 = WipeE(2);
  return e2 >= 0 && e2 < 10 ? kBase[e2] : 75;
}

// The picture's area magnified onto the whole frame, drawn within the clip.
void Magnify(const WipePicture& picture, const WipeRect& area, const WipeRect& clip,
             int alpha = 255) {
  WipeDrawStretched(picture, area, WipeFrameRect(), clip, alpha);
}

void ZoomPicture(const WipePicture& picture, int zoom, int alpha, const WipeRect& clip) {
  const WipeParamsRecord& p = WipeParams;
  // Shifts transition coordinates into the picture's own bank. With originX 0 and oldX1 100, sx is
  // -100, so columns 100 to 299 on screen read bank columns 0 to 199.
  const int sx = picture.originX - p.oldX1, sy = picture.originY - p.oldY1;
  // The source's right edge comes first, its left, top and bottom only after the bank. All are
  // plain ints, so a mix-up would compile without a word.
  ZoomBlitClipped(p.oldX2 + sx, p.dstX, p.dstY, picture.bank.Pixels(), picture.bank.width,
                  picture.bank.height, p.oldX1 + sx, p.oldY1 + sy, p.oldY2 + sy, zoom, alpha,
                  clip.x1, clip.y1, clip.x2, clip.y2);
}

// 185's frame: the new picture's mosaic blended over the old picture in one pass where it covers
// the clip, else the old picture drawn and the mosaic over it.
void ZoomNewOverOld(int zoom, int alpha, const WipeRect& clip) {
  const WipeParamsRecord& p = WipeParams;
  const WipePicture next = WipeNewPicture();
  const ImageBankRecord& old = WipeOldPicture().bank;
  const int sx = next.originX - p.oldX1, sy = next.originY - p.oldY1;
  if (ZoomBlitOverBaseClipped(p.oldX2 + sx, p.dstX, p.dstY, next.bank.Pixels(), next.bank.width,
                              next.bank.height, p.oldX1 + sx, p.oldY1 + sy, p.oldY2 + sy, zoom,
                              alpha, clip.x1, clip.y1, clip.x2, clip.y2, old.Pixels(), old.width,
                              old.height)) {
    return;
  }
  // The old picture must be down first, because the mosaic is blended with whatever lies beneath
  // it.
  WipeDrawOld(clip.x1, clip.y1, clip.x2, clip.y2);
  ZoomPicture(next, zoom, alpha, clip);
}

}  // namespace

void WipeZoomAnchor(int kind, int& x1, int& y1, int& x2, int& y2) {
  const WipeParamsRecord& p = WipeParams;
  const int X1 = p.oldX1, Y1 = p.oldY1, X2 = p.oldX2, Y2 = p.oldY2;
  const bool half = kind == 0 || kind == 5 || kind == 6;
  // Halved sizes serve the kinds that sit in the middle. For a 640 by 480 rectangle at 0, 0, kind
  // 0 gives (319, 239)-(320, 240), kind 5 the two middle rows 239 and 240, and kind 6 the two
  // middle columns; kind 4, with the full sizes, gives the corner point (639, 479).
  const int a = half ? p.width / 2 : p.width, b = half ? p.height / 2 : p.height;
  // The answer for any kind the switch doesn't know. Animated toward the whole rectangle, the left
  // and right edges change places and cross on the way, as do top and bottom, so users of the
  // slots must cope with x1 > x2.
  WipeRect r{X2, Y2, X1, Y1};
  switch (kind) {
    case 0:
      r = {X1 + a - 1, Y1 + b - 1, X2 - a + 1, Y2 - b + 1};
      break;
    case 1:
      r = {X1, Y1, X1, Y1};
      break;
    case 2:
      r = {X1 + a - 1, Y1, X1 + a - 1, Y1};
      break;
    case 3:
      r = {X1, Y1 + b - 1, X1, Y1 + b - 1};
      break;
    case 4:
      r = {X1 + a - 1, Y1 + b - 1, X1 + a - 1, Y1 + b - 1};
      break;
    case 5:
      r = {X1, Y1 + b - 1, X2, Y2 - b + 1};
      break;
    case 6:
      r = {X1 + a - 1, Y1, X2 - a + 1, Y2};
      break;
    case 7:
      r = {X1, Y1, X2, Y1};
      break;
    case 8:
      r = {X1, Y2, X2, Y2};
      break;
    case 9:
      r = {X1, Y1, X1, Y2};
      break;
    case 10:
      r = {X2, Y1, X2, Y2};
      break;
    case kLastAnchorKind: {
      int* e = WipeParams.effect;
      // Storing the clamped point means that a second phase asking for the same anchor gets the
      // same point.
      e[2] = std::clamp(e[2], X1, X2);
      e[3] = std::clamp(e[3], Y1, Y2);
      r = {e[2], e[3], e[2], e[3]};
      break;
    }
    default:
      break;
  }
  x1 = r.x1;
  y1 = r.y1;
  x2 = r.x2;
  y2 = r.y2;
}

// Types 160, 161, 165 and 166 animate the rectangle a whole picture is squeezed into; 162 to 164
// animate the part of a picture that is magnified to the frame. The same slots therefore mean a
// target in the first group and a source in the second, and DrawRectZoomBand must treat them
// accordingly.
void WipeSetupRectZoom() {
  const WipeParamsRecord& p = WipeParams;
  const int t = p.time;
  const WipeRect whole = WipeOldRect();
  switch (p.type) {
    case 160:
      SetRect(kSlotRect, Anchor(WipeE(1)), whole, t);
      WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, t);
      break;
    case 161:
      SetRect(kSlotRect, whole, Anchor(WipeE(1)), t);
      WipeAnimSetSlot(kWipeAnimAlpha, 255, 0, t);
      break;
    case 162:
      WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
      SetRect(kSlotRect, whole, Anchor(WipeE(1)), WipeHalfTime());
      break;
    case 163:
      SetRect(kSlotRect, Anchor(WipeE(1)), whole, t);
      // The fade ends after three quarters of the time: with t = 1000 it takes 750, and the last
      // 250 show the new picture opaque while the zoom runs on.
      WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, t - t / 4);
      break;
    case 164:
      SetRect(kSlotRect, whole, Anchor(WipeE(1)), t);
      WipeAnimSetSlot(kWipeAnimAlpha, kHighAlpha, 0, t);
      break;
    case 165:
      SetRect(kSlotRect, GivenAnchor(), whole, t);
      WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, t);
      break;
    default:  // 166
      SetRect(kSlotRect, whole, GivenAnchor(), t);
      WipeAnimSetSlot(kWipeAnimAlpha, 255, 0, t);
      break;
  }
}

// Runs 162 backwards from the anchor where the first half ended, so the magnification doesn't jump
// when the picture changes.
void WipeSetupRectZoomSecond() {
  WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
  SetRect(kSlotRect, Anchor(WipeE(1)), WipeOldRect(), WipeHalfTime());
  WipeAnimStart(kWipeAnimProgress, 0);
  StartRect(kSlotRect);
}

void WipeSetupPerspectiveZoom() {
  const WipeParamsRecord& p = WipeParams;
  const int k = PerspectiveBase();
  switch (p.type) {
    case 185:
      WipeAnimSetSlot(kSlotZoomValue, k + 180, k + 90, p.time);
      WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, p.time);
      break;
    case 186:
      WipeAnimSetSlot(kSlotZoomValue, k + 90, k + 180, p.time);
      WipeAnimSetSlot(kWipeAnimAlpha, kHighAlpha, 0, p.time);
      break;
    default:  // 187
      WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
      WipeAnimSetSlot(kSlotZoomValue, k + 90, k + 180, WipeHalfTime());
      break;
  }
}

void WipeSetupPerspectiveZoomSecond() {
  const int k = PerspectiveBase();
  WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
  // Begins at k + 180, the value on which the first half ended, and returns to k + 90.
  WipeAnimSetSlot(kSlotZoomValue, k + 180, k + 90, WipeHalfTime());
  WipeAnimStart(kWipeAnimProgress, 0);
  WipeAnimStart(kSlotZoomValue, 0);
}

void WipeSetupDoubleZoom() {
  const WipeParamsRecord& p = WipeParams;
  int* e = WipeParams.effect;
  for (int i : {1, 2}) {
    // Kind 11 is refused because it takes its point from e[2] and e[3], and e[2] holds the second
    // anchor's kind here; resolving it would overwrite that kind with a coordinate.
    if (e[i] > kLastAnchorKind - 1) e[i] = 0;
  }
  const WipeRect whole = WipeOldRect();
  SetRect(kSlotRect, whole, Anchor(e[1]), p.time);
  SetRect(kSlotSecondRect, Anchor(e[2]), whole, p.time);
  WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, p.time);
}

namespace {

// The rectangle that the picture's whole area stretched onto into covers within the clip, opaque:
// every pixel of into there when the area lies inside the picture's bank, nothing otherwise.
WipeRect StretchCover(const WipePicture& picture, const WipeRect& area, const WipeRect& into,
                      const WipeRect& clip) {
  const WipeParamsRecord& p = WipeParams;
  const int sx = picture.originX - p.oldX1, sy = picture.originY - p.oldY1;
  const int ax1 = std::min(area.x1, area.x2) + sx, ax2 = std::max(area.x1, area.x2) + sx;
  const int ay1 = std::min(area.y1, area.y2) + sy, ay2 = std::max(area.y1, area.y2) + sy;
  WipeRect cover{std::min(into.x1, into.x2), std::min(into.y1, into.y2), std::max(into.x1, into.x2),
                 std::max(into.y1, into.y2)};
  // Edges are inclusive, so in a bank 640 wide a right edge of 639 passes and 640 fails. The
  // rectangle returned on failure has x1 > x2, which FillBlackAround takes as nothing covered.
  if (ax1 < 0 || ay1 < 0 || ax2 >= picture.bank.width || ay2 >= picture.bank.height ||
      !picture.bank.Pixels() || !WipeCut(cover, clip)) {
    return {0, 0, -1, -1};
  }
  return cover;
}

void FillBlack(int x1, int y1, int x2, int y2) {
  // FillBlackAround relies on this test: a strip of no width or height arrives with its edges
  // crossed.
  if (x1 > x2 || y1 > y2) return;
  FillRectRecord fill = DrawSurfaceFill(x1, y1, x2, y2, {x1, y1, x2, y2});
  fill.alpha = 255;
  FillRectColor(fill);
}

// Black over the clip, but for the part a later opaque layer covers.
void FillBlackAround(const WipeRect& clip, const WipeRect& covered) {
  if (covered.x1 > covered.x2 || covered.y1 > covered.y2) {
    return FillBlack(clip.x1, clip.y1, clip.x2, clip.y2);
  }
  // Full-width strips above and below, then the sides between them, so no pixel is filled twice.
  // For a clip of 0 to 99 both ways and a cover of (20, 30)-(59, 69) these are rows 0 to 29, rows
  // 70 to 99, columns 0 to 19 and columns 60 to 99.
  FillBlack(clip.x1, clip.y1, clip.x2, covered.y1 - 1);
  FillBlack(clip.x1, covered.y2 + 1, clip.x2, clip.y2);
  FillBlack(clip.x1, covered.y1, covered.x1 - 1, covered.y2);
  FillBlack(covered.x2 + 1, covered.y1, clip.x2, covered.y2);
}

// The old picture with the picture's whole area stretched onto into over it.
void StretchOverOld(const WipePicture& picture, const WipeRect& area, const WipeRect& into,
                    const WipeRect& clip, int alpha) {
  if (WipeDrawStretchedOverOld(picture, area, into, clip, alpha)) return;
  WipeDrawOld(clip.x1, clip.y1, clip.x2, clip.y2);
  WipeDrawStretched(picture, area, into, clip, alpha);
}

// Each drawer lays its pictures over one band of rows of the clip.
void DrawRectZoomBand(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  const WipeRect rect = WipeSlotRect(kSlotRect);
  const WipePicture old = WipeOldPicture(), next = WipeNewPicture();
  const WipeRect whole = WipeOldRect();
  switch (WipeParams.type) {
    case 160:
    case 165:
      // A zero here turns the fade off: the picture grows opaque and the alpha slot is ignored.
      StretchOverOld(next, whole, rect, clip, WipeE(2) != 0 ? WipeAlpha() : 255);
      break;
    case 161:
    case 166:
      WipeDrawNew(x1, y1, x2, y2);
      WipeDrawStretched(old, whole, rect, clip, WipeE(2) != 0 ? WipeAlpha() : 255);
      break;
    case 162:
      // The two halves differ only in the picture; the second set-up has already reversed the
      // rectangle's path.
      Magnify(WipeWork.secondPhase != 0 ? next : old, rect, clip);
      break;
    case 163:
      WipeDrawOld(x1, y1, x2, y2);
      Magnify(next, rect, clip, WipeAlpha());
      break;
    default:  // 164
      WipeDrawNew(x1, y1, x2, y2);
      Magnify(old, rect, clip, WipeAlpha());
      break;
  }
}

void DrawPerspectiveZoomBand(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  const int zoom = WipeAnim[kSlotZoomValue].anim.current;
  switch (WipeParams.type) {
    case 185:
      ZoomNewOverOld(zoom, WipeAlpha(), clip);
      break;
    case 186:
      WipeDrawNew(x1, y1, x2, y2);
      ZoomPicture(WipeOldPicture(), zoom, WipeAlpha(), clip);
      break;
    default:  // 187
      ZoomPicture(WipeWork.secondPhase != 0 ? WipeNewPicture() : WipeOldPicture(), zoom, 255, clip);
      break;
  }
}

void DrawDoubleZoomBand(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  const WipeRect first = WipeSlotRect(kSlotRect), second = WipeSlotRect(kSlotSecondRect);
  const WipePicture old = WipeOldPicture(), next = WipeNewPicture();
  const WipeRect whole = WipeOldRect();
  const int alpha = WipeAlpha();
  switch (WipeParams.type) {
    case 300:
      Magnify(next, second, clip);
      // One rising alpha serves all four types, so the old picture on top takes its complement:
      // 255 at the start, 0 at the end.
      WipeDrawStretched(old, whole, first, clip, 255 - alpha);
      break;
    case 301:
      Magnify(old, first, clip);
      Magnify(next, second, clip, alpha);
      break;
    case 302:
      if (WipeDrawStretchedOverStretched(next, whole, second, old, whole, first, clip, alpha)) {
        break;
      }
      // Both pictures may be smaller than the clip in 302, so what neither covers must be black.
      // The part under the opaque old picture is left out, as it is painted over at once.
      FillBlackAround(clip, StretchCover(old, whole, first, clip));
      WipeDrawStretched(old, whole, first, clip);
      WipeDrawStretched(next, whole, second, clip, alpha);
      break;
    default:  // 303
      Magnify(old, first, clip);
      WipeDrawStretched(next, whole, second, clip, alpha);
      break;
  }
}

}  // namespace

// 162 and 187 draw one picture alone: nothing is drawn twice for the bands to save.
void WipeDrawRectZoom(int x1, int y1, int x2, int y2) {
  if (WipeParams.type == 162) return DrawRectZoomBand(x1, y1, x2, y2);
  // Each band reads the same slots and differs only in its clip, so the bands join without a seam.
  WipeInBands(x1, y1, x2, y2, DrawRectZoomBand);
}

void WipeDrawPerspectiveZoom(int x1, int y1, int x2, int y2) {
  if (WipeParams.type == 187) return DrawPerspectiveZoomBand(x1, y1, x2, y2);
  WipeInBands(x1, y1, x2, y2, DrawPerspectiveZoomBand);
}

void WipeDrawDoubleZoom(int x1, int y1, int x2, int y2) {
  WipeInBands(x1, y1, x2, y2, DrawDoubleZoomBand);
}

}  // namespace sf
