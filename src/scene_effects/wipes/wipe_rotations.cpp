/*
 * Draws a picture turned and zoomed by the animation slots. WipeSetupRotation loads the angle and
 * zoom slots, and where the type needs them the pivot, alpha and progress slots; the drawers read
 * them back each frame. The In and Out drawers lay one picture down and turn the other over it,
 * while the Through drawer turns the old picture in the first phase and the new one in the second.
 * WipeSetupRotationSecond reloads the zooms for that second phase.
 */
#include "scene_effects/wipes/wipe_rotations.h"

#include <cstdint>

#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_parts.h"

namespace sf {
namespace {

constexpr int kSlotZoomX = 24;
constexpr int kSlotZoomY = 25;
// 26 and 27 are animation slots here and have nothing to do with the picture banks of the same
// numbers.
constexpr int kSlotPivotX = 26;
constexpr int kSlotPivotY = 27;
constexpr int kTurn = 3600;
constexpr int kQuarter = 900;
constexpr int kHalf = 1800;
constexpr int kOwnSize = 1000;
constexpr int kTenfold = 10000;
constexpr int kStretched = 4000;
constexpr int kHighAlpha = 319;

struct Point {
  int x, y;
};

// Halves the extent, not the sum, so the middle rounds toward the top left at negative coordinates
// too: -5..0 gives -3, where (x1 + x2) / 2 would give -2.
Point Middle(const WipeRect& r) { return {r.x1 + (r.x2 - r.x1) / 2, r.y1 + (r.y2 - r.y1) / 2}; }

// 260 and 261: the point E3 chooses.
Point ChosenPoint() {
  const WipeRect r = WipeOldRect();
  switch (WipeE(3)) {
    case 1:
      return {r.x1, r.y1};
    case 2:
      return {r.x2, r.y1};
    case 3:
      return {r.x1, r.y2};
    case 4:
      return {r.x2, r.y2};
    default:
      return Middle(r);
  }
}

// 269 and 270: the corner E2 chooses.
Point ChosenCorner() {
  const WipeRect r = WipeOldRect();
  switch (WipeE(2)) {
    case 0:
      return {r.x1, r.y1};
    case 1:
      return {r.x2, r.y1};
    case 2:
      return {r.x1, r.y2};
    default:
      return {r.x2, r.y2};
  }
}

void SetZooms(int fromX, int toX, int fromY, int toY, int duration) {
  WipeAnimSetSlot(kSlotZoomX, fromX, toX, duration);
  WipeAnimSetSlot(kSlotZoomY, fromY, toY, duration);
}

void SetFade(bool on, int from, int to, int duration) {
  // When on is false the alpha slot keeps the value it already has, and WipeAlpha goes on reading
  // that.
  if (on) WipeAnimSetSlot(kWipeAnimAlpha, from, to, duration);
}

// The picture's whole rectangle turned by the slots, its source pivot on the screen pivot.
void DrawTurned(const WipePicture& picture, const WipeRect& area, Point from, Point to, int alpha,
                const WipeRect& clip) {
  const WipeTurn turn{WipeAnim[kWipeAnimAngle].anim.current,
                      WipeAnim[kSlotZoomX].anim.current,
                      WipeAnim[kSlotZoomY].anim.current,
                      from.x,
                      from.y,
                      to.x,
                      to.y,
                      alpha};
  WipeDrawRotated(picture, area, turn, clip);
}

void DrawTurnedPicture(const WipePicture& picture, const WipeRect& clip) {
  const WipeRect whole = WipeOldRect();
  // By default the picture turns about its own middle in place. 260 and 261 keep that source pivot
  // but let its place on the screen travel, and 269 and 270 pin one corner so the picture swings
  // around it.
  Point from = Middle(whole), to = from;
  switch (WipeParams.type) {
    case 260:
    case 261:
      to = {WipeAnim[kSlotPivotX].anim.current, WipeAnim[kSlotPivotY].anim.current};
      break;
    case 269:
    case 270:
      from = to = ChosenCorner();
      break;
    default:
      break;
  }
  DrawTurned(picture, whole, from, to, WipeAlpha(), clip);
}

}  // namespace

void WipeSetupRotation() {
  const WipeParamsRecord& p = WipeParams;
  const int t = p.time;
  const int e1 = WipeE(1), e2 = WipeE(2);
  // E2 = 2 gives 7200, or -7200 when E1 is not 0; an E2 outside 1..3 counts as one turn. Whole
  // turns leave the picture upright at the end.
  const int turns = (e2 >= 1 && e2 <= 3 ? e2 * kTurn : kTurn) * (e1 != 0 ? -1 : 1);
  // 265 to 270 start turned back (or end turned on) by a quarter or a half turn.
  const int tip = e1 != 0 ? 1 : -1;
  const Point middle = Middle(WipeOldRect());
  switch (p.type) {
    case 260:
    case 261: {
      const bool in = p.type == 260;
      const Point chosen = ChosenPoint();
      WipeAnimSetSlot(kWipeAnimAngle, 0, turns, t);
      // 261 runs the zoom, fade and pivot of 260 backward, but both turn from 0 to the same angle.
      SetZooms(in ? 0 : kOwnSize, in ? kOwnSize : 0, in ? 0 : kOwnSize, in ? kOwnSize : 0, t);
      SetFade(WipeE(4) != 0, in ? 0 : 255, in ? 255 : 0, t);
      const Point from = in ? chosen : middle, to = in ? middle : chosen;
      WipeAnimSetSlot(kSlotPivotX, from.x, to.x, t);
      WipeAnimSetSlot(kSlotPivotY, from.y, to.y, t);
      break;
    }
    case 262:
      WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
      // The angle runs over the whole time while the zoom takes half, so the turn carries on
      // through the change of phase.
      WipeAnimSetSlot(kWipeAnimAngle, 0, turns, t);
      SetZooms(kOwnSize, kTenfold, kOwnSize, kTenfold, WipeHalfTime());
      break;
    case 263:
      WipeAnimSetSlot(kWipeAnimAngle, 0, turns, t);
      SetZooms(kTenfold, kOwnSize, kTenfold, kOwnSize, t);
      // The fade takes three quarters of the time, 750 of 1000, so it is over while the picture is
      // still shrinking to its own size.
      WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, t - t / 4);
      break;
    case 264:
      WipeAnimSetSlot(kWipeAnimAngle, 0, turns, t);
      SetZooms(kOwnSize, kTenfold, kOwnSize, kTenfold, t);
      // WipeAlpha clamps the slot to 255, so starting at 319 keeps the picture opaque at first:
      // about a fifth of the time if the slot falls evenly, since 64 of 319 must go before it
      // fades.
      WipeAnimSetSlot(kWipeAnimAlpha, kHighAlpha, 0, t);
      break;
    case 265:
    case 267: {
      const int from = (p.type == 265 ? kQuarter : kHalf) * tip;
      WipeAnimSetSlot(kWipeAnimAngle, from, 0, t);
      // Starts four times as wide and with no height, then settles to its own size. At a height
      // zoom of 0 WipeDrawRotated draws nothing.
      SetZooms(kStretched, kOwnSize, 0, kOwnSize, t);
      SetFade(e2 != 0, 0, 255, t);
      break;
    }
    case 266:
    case 268: {
      // The minus sign keeps the turning direction of the arriving types: with E1 = 0, 265 runs
      // from -900 to 0 and 266 from 0 to 900.
      const int to = -(p.type == 266 ? kQuarter : kHalf) * tip;
      WipeAnimSetSlot(kWipeAnimAngle, 0, to, t);
      SetZooms(kOwnSize, kStretched, kOwnSize, 0, t);
      SetFade(e2 != 0, 255, 0, t);
      break;
    }
    case 269:
      WipeAnimSetSlot(kWipeAnimAngle, kQuarter * tip, 0, t);
      // The zoom does not change, yet the slots must be set: the drawer reads them every frame,
      // and a zoom of 0 would hide the picture.
      SetZooms(kOwnSize, kOwnSize, kOwnSize, kOwnSize, t);
      SetFade(WipeE(3) != 0, 0, 255, t);
      break;
    default:  // 270
      WipeAnimSetSlot(kWipeAnimAngle, 0, -kQuarter * tip, t);
      SetZooms(kOwnSize, kOwnSize, kOwnSize, kOwnSize, t);
      SetFade(WipeE(3) != 0, 255, 0, t);
      break;
  }
}

void WipeSetupRotationSecond() {
  WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
  SetZooms(kTenfold, kOwnSize, kTenfold, kOwnSize, WipeHalfTime());
  // Only the slots reloaded above are started again. The angle is left out, since restarting it
  // would break the turn begun in the first phase. The cast gives the braced list a single element
  // type.
  for (int slot : {static_cast<int>(kWipeAnimProgress), kSlotZoomX, kSlotZoomY}) {
    WipeAnimStart(slot, 0);
  }
}

void WipeDrawRotationIn(int x1, int y1, int x2, int y2) {
  // The flat picture goes down first, because the turned one may be translucent or leave corners
  // of the clip uncovered.
  WipeDrawOld(x1, y1, x2, y2);
  DrawTurnedPicture(WipeNewPicture(), {x1, y1, x2, y2});
}

void WipeDrawRotationOut(int x1, int y1, int x2, int y2) {
  WipeDrawNew(x1, y1, x2, y2);
  DrawTurnedPicture(WipeOldPicture(), {x1, y1, x2, y2});
}

void WipeDrawRotationThrough(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  const WipeRect frame = WipeFrameRect();
  // The old picture is turned as the part on the surface, about that part's middle. The new one is
  // turned as its whole rectangle, with its own middle placed on the frame's. The two differ only
  // when the rectangle reaches past the surface.
  if (WipeWork.secondPhase == 0) {
    DrawTurned(WipeOldPicture(), frame, Middle(frame), Middle(frame), 255, clip);
  } else {
    DrawTurned(WipeNewPicture(), WipeOldRect(), Middle(WipeOldRect()), Middle(frame), 255, clip);
  }
}

}  // namespace sf
