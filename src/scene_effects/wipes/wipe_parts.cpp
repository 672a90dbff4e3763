/*
 * Turns the running transition's rectangles, pictures and animation slots into blits on the
 * drawing surface. A drawer picks a picture and a rectangle and passes them to a draw function,
 * which shifts screen coordinates into bank coordinates, fills in the blit's arguments and limits
 * the result to the clip. The transition state is read from the shared globals at each call, so
 * results follow whatever the slots hold at that moment.
 */
#include "scene_effects/wipes/wipe_parts.h"

#include <algorithm>
#include <cstdint>

#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/rotate_blit.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {
namespace {

constexpr int kBankWipeOld = 26;
constexpr int kBankWipeNew = 27;

}  // namespace

int WipeE(int i) { return WipeParams.effect[i - 1]; }

// Both ends of a rectangle are inclusive, so x1 equal to x2 still leaves one column. r is
// overwritten even when the answer is false: columns 0..9 cut to 20..29 become 20..9.
bool WipeCut(WipeRect& r, const WipeRect& by) {
  r.x1 = std::max(r.x1, by.x1);
  r.y1 = std::max(r.y1, by.y1);
  r.x2 = std::min(r.x2, by.x2);
  r.y2 = std::min(r.y2, by.y2);
  return r.x1 <= r.x2 && r.y1 <= r.y2;
}

WipeRect WipeOldRect() {
  const WipeParamsRecord& p = WipeParams;
  return {p.oldX1, p.oldY1, p.oldX2, p.oldY2};
}

WipeRect WipeFrameRect() {
  WipeRect r = WipeOldRect();
  // The answer is not needed here: a rectangle wholly off the surface comes back with crossed
  // corners, and any later WipeCut of it fails as well.
  WipeCut(r, {0, 0, DrawSurface.width - 1, DrawSurface.height - 1});
  return r;
}

WipeRect WipeSlotRect(int first) {
  return {WipeAnim[first].anim.current, WipeAnim[first + 1].anim.current,
          WipeAnim[first + 2].anim.current, WipeAnim[first + 3].anim.current};
}

WipePicture WipeOldPicture() {
  return {ImageBank[kBankWipeOld], WipeParams.oldX1, WipeParams.oldY1};
}
WipePicture WipeNewPicture() {
  return {ImageBank[kBankWipeNew], WipeParams.newX1, WipeParams.newY1};
}

void WipeDrawShifted(const WipePicture& picture, int dx, int dy, WipeRect show,
                     const WipeRect& clip, int alpha) {
  // show is a copy, so the cut leaves the caller's rectangle alone and gives the blit one
  // rectangle to clip to.
  if (!WipeCut(show, clip)) return;
  const WipeParamsRecord& p = WipeParams;
  SimpleBlit(p.oldX1 + dx,
             {DrawSurface.pixels, DrawSurface.width, DrawSurface.height, picture.bank.Pixels(),
              picture.bank.width, picture.bank.height, picture.originX, picture.originY, 0,
              p.oldY1 + dy, show.x1, show.y1, show.x2, show.y2, alpha});
}

// Places the picture from the same position, origin and sizes as WipeDrawShifted hands its blit;
// keep the two in step, or column strips and row strips would land differently. There is no clip
// here, so the caller cuts show first.
bool WipePlaceShifted(const WipePicture& picture, int dx, int dy, const WipeRect& show,
                      BlitArea& area) {
  const WipeParamsRecord& p = WipeParams;
  const ImageBankRecord& bank = picture.bank;
  return PlaceBlitArea(p.oldX1 + dx, p.oldY1 + dy, picture.originX, picture.originY, bank.width,
                       bank.height, DrawSurface.width, DrawSurface.height, show.x1, show.y1,
                       show.x2, show.y2, area);
}

namespace {

StretchBlitRecord StretchRecord(const WipePicture& picture, const WipeRect& area,
                                const WipeRect& into, const WipeRect& visible, int alpha) {
  const WipeParamsRecord& p = WipeParams;
  // Carries a screen coordinate to the bank pixel shown there. With originX 100 and oldX1 40, sx
  // is 60, so screen column 50 reads bank column 110. For the old picture both shifts are 0.
  const int sx = picture.originX - p.oldX1, sy = picture.originY - p.oldY1;
  StretchBlitRecord r{};
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  // The destination goes in uncut, since it sets the scale together with the source area; only the
  // clip fields limit what is drawn.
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
  // Only the upper end is held here. The callers turn away an alpha of 0 or less before they use
  // the record.
  r.alpha = std::min(alpha, 255);
  r.blendMode = kBlendNormal;
  return r;
}

}  // namespace

void WipeDrawStretched(const WipePicture& picture, const WipeRect& area, const WipeRect& into,
                       const WipeRect& clip, int alpha) {
  WipeRect visible = into;
  // into may arrive with its corners crossed. Only the copy used for clipping is put in order,
  // because WipeCut would take crossed corners for an empty rectangle; the blit still receives
  // them as given.
  if (into.x1 > into.x2) std::swap(visible.x1, visible.x2);
  if (into.y1 > into.y2) std::swap(visible.y1, visible.y2);
  if (alpha <= 0 || !WipeCut(visible, clip)) return;
  StretchBlit(StretchRecord(picture, area, into, visible, alpha));
}

bool WipeDrawStretchedOverOld(const WipePicture& picture, const WipeRect& area,
                              const WipeRect& into, const WipeRect& clip, int alpha) {
  if (alpha <= 0) return false;
  const ImageBankRecord& old = WipeOldPicture().bank;
  // The whole clip is passed, not its overlap with into, because this pass must also leave the old
  // picture around the stretch.
  return StretchBlitOverBase(StretchRecord(picture, area, into, clip, alpha), old.Pixels(),
                             old.width, old.height);
}

bool WipeDrawStretchedOverStretched(const WipePicture& picture, const WipeRect& area,
                                    const WipeRect& into, const WipePicture& under,
                                    const WipeRect& underArea, const WipeRect& underInto,
                                    const WipeRect& clip, int alpha) {
  constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
  // The test comes first so that nothing is drawn at an alpha of 0 or less. Both records share one
  // clip, and the lower picture is always opaque.
  return alpha > 0 && StretchBlitOverStretch(StretchRecord(picture, area, into, clip, alpha),
                                             StretchRecord(under, underArea, underInto, clip, 255),
                                             kOpaqueBlack);
}

void WipeDrawRotated(const WipePicture& picture, const WipeRect& area, const WipeTurn& turn,
                     const WipeRect& clip) {
  if (turn.zoomX <= 0 || turn.zoomY <= 0 || turn.alpha <= 0) return;
  const WipeParamsRecord& p = WipeParams;
  const int sx = picture.originX - p.oldX1, sy = picture.originY - p.oldY1;
  RotateBlitRecord r{};
  r.srcPixels = picture.bank.Pixels();
  r.srcWidth = picture.bank.width;
  r.srcHeight = picture.bank.height;
  r.srcX1 = area.x1 + sx;
  r.srcY1 = area.y1 + sy;
  r.srcX2 = area.x2 + sx;
  r.srcY2 = area.y2 + sy;
  // The pivot is a point of the source and takes the same shift as the area, while toX and toY are
  // already on the surface and take none.
  r.centreX = turn.pivotX + sx;
  r.centreY = turn.pivotY + sy;
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  r.posX = turn.toX;
  r.posY = turn.toY;
  r.clipX1 = clip.x1;
  r.clipY1 = clip.y1;
  r.clipX2 = clip.x2;
  r.clipY2 = clip.y2;
  r.angle = turn.angle;
  r.zoomX = turn.zoomX;
  r.zoomY = turn.zoomY;
  r.alpha = std::min(turn.alpha, 255);
  r.blendMode = kBlendNormal;
  RotateBlitMmxGate(r, 1);
}

// Rounds down: a time of 1001 gives two phases of 500.
int WipeHalfTime() { return static_cast<int>(static_cast<std::uint32_t>(WipeParams.time) / 2); }

WipeBandSpan WipeBandsCrossing(bool rows, const WipeRect& within, int size, int count) {
  const WipeRect frame = WipeFrameRect();
  const int from = rows ? frame.y1 : frame.x1;
  const int low = rows ? within.y1 : within.x1, high = rows ? within.y2 : within.x2;
  // With the frame's edge at 0 and size 16, a span of 40..100 crosses bands 2 to 6, or 2 to 4 when
  // count is 5. A count of 0 makes last -1, so a loop from first to last does not run. size must
  // be above 0.
  return {from, std::max((low - from) / size, 0), std::min((high - from) / size, count - 1)};
}

int WipeAlpha() { return std::clamp(WipeAnim[kWipeAnimAlpha].anim.current, 0, 255); }

}  // namespace sf
