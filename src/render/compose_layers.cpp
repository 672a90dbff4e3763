#include <algorithm>
#include <cstdint>

#include "base/debug_mode.h"
#include "graphics/display_params.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/g00_draw.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/simple_blit.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "render/screen_filter.h"

namespace sf {
namespace {

constexpr int kBankTransitionFrom = 26;
constexpr int kBankTransitionTo = 27;

// Object levels -1 up to this one are drawn in one run below the screen filter. The levels 6 and
// 7 belong there too: the object settings accept them and the marking treats them like the others,
// so they must be drawn in every frame, not only in transition passes whose level reaches them.
constexpr int kLowObjLevelTop = 7;

void SetSurfaceFromTarget(int target) {
  auto fromBank = [](int bank) {
    const ImageBankRecord& b = ImageBank[bank];
    DrawSurface = {b.Pixels(), b.width, b.height};
  };
  switch (target) {
    case 0:
      DrawSurface = {ScreenTarget.pixels, ScreenTarget.width, ScreenTarget.height};
      break;
    case 1:
      fromBank(kBankTransitionFrom);
      break;
    case 2:
      fromBank(kBankTransitionTo);
      break;
    case 99:
      DrawSurface = {CaptureTarget.pixels, CaptureTarget.width, CaptureTarget.height};
      break;
    default:
      break;
  }
}

// The object level rules of a pass: the lower and upper level bounds and the transition flag.
struct ObjLevelRule {
  int lower, upper, transition;
};

ObjLevelRule RuleOf(const ComposePass& p) {
  switch (p.mode) {
    case 0:
      return {-1, p.level, 0};
    case 2:
    case 3:
      return {p.level + 1, 11, 1};
    default:
      return {-1, 11, 0};
  }
}

void DrawObjLevelOf(const ComposePass& p, const ObjLevelRule& r, int level) {
  RenderEngine.drawObjSideLevel(p.side, level, r.lower, r.upper, r.transition, p.normalPass);
}

// Rows composed together up to the top object level below the screen filter: the base picture's
// rows are still in the cache when the objects blend onto them.
constexpr int kBandRows = 64;

// The bank FrameDrawBaseBank draws from; -1 for none.
int BaseBankOf(int kind) {
  switch (kind) {
    case 0:
      return WipeParams.dstBank;
    case 1:
      return WipeParams.srcBank;
    case 2:
      return kBankTransitionFrom;
    case 4:
      return 0;
    default:
      return -1;
  }
}

bool ObjectsDrawn(const ComposePass& p) { return p.mode >= 0 && p.mode <= 3; }

// The level up to which the object levels are drawn below the screen filter.
int LowTopLevel(const ComposePass& p) { return std::max(p.transitionLevel, kLowObjLevelTop); }

bool BackgroundSlotBase(const ComposePass& p, bool baseOverride) {
  return !baseOverride && (p.side == 0 || p.side == 1) && RenderEngine.haikeiSlotInUse(p.side) != 0;
}

// The base layer and the object levels below the screen filter, bottom first.
void DrawLowLayers(const ComposePass& p, const ObjLevelRule& r, bool baseOverride) {
  if (BackgroundSlotBase(p, baseOverride)) {
    RenderEngine.haikeiDraw(p.side);
  } else {
    FrameDrawBaseBank(p.baseKind);
  }
  if (p.mode == 4) {
    if (p.transitionLevel >= -1 && p.transitionLevel <= 11) RenderEngine.wipeDraw();
  } else if (ObjectsDrawn(p)) {
    for (int level = -1; level <= LowTopLevel(p); ++level) {
      if (level == p.transitionLevel) RenderEngine.wipeDraw();
      DrawObjLevelOf(p, r, level);
    }
  }
}

// The layers above those, bottom first.
void DrawHighLayers(const ComposePass& p, const ObjLevelRule& r, bool cursor) {
  const bool overlays = p.overlayPass != 0;
  auto upperLevel = [&](int level) {
    if (ObjectsDrawn(p) && LowTopLevel(p) < level) DrawObjLevelOf(p, r, level);
  };
  if (overlays) {
    ScreenFilterDraw();
    RenderEngine.drawMsgWins();
  }
  upperLevel(8);
  if (overlays) RenderEngine.drawMsgWinTextsLate();
  upperLevel(9);
  if (overlays) RenderEngine.drawSelBtn();
  upperLevel(10);
  if (overlays && p.sysBtnFlag != 0) RenderEngine.drawSysBtns();
  upperLevel(11);
  if (overlays) {
    if (p.modeIconFlag != 0) RenderEngine.drawModeIcons();
    RenderEngine.drawMouseActionAreaMarks();
    RenderEngine.drawMsgBkWindow();
    RenderEngine.drawFsMsgBk();
    if (cursor && CursorDraw.image != nullptr) {
      G00Draw(CursorDraw.image, &CursorDraw.current, 0, -1, 0, 0);
    }
  }
}

// Takes the pass's objects for its drawing. True when the low layers may be drawn band by band:
// every drawer of them clips to the DrawClip and writes a pixel from that pixel alone, which the
// base bank's copy and black borders do, and no transition frame lies between the levels.
bool PrepareObjDraw(const ComposePass& p, const ObjLevelRule& r, bool baseOverride) {
  if (!ObjectsDrawn(p)) return false;
  const int bands = RenderEngine.prepareObjSideDraw(p.side, r.lower, r.upper, r.transition,
                                                    p.normalPass, LowTopLevel(p));
  if (bands == 0 || p.transitionLevel >= -1 || BackgroundSlotBase(p, baseOverride)) return false;
  // A bank copied into itself would read rows that objects of an earlier band drew over.
  const int bank = BaseBankOf(p.baseKind);
  return bank < 0 || bank >= kImageBankCount || ImageBank[bank].Pixels() != DrawSurface.pixels;
}

void MarkOverlays(bool cursor) {
  DisplayParamsInvalidate(&ScreenFilterState.current, &ScreenFilterState.previous, nullptr,
                          nullptr);
  RenderEngine.markModeIconsRedraw();
  // The windows' marking lists the replay icons they show anew, after the count is reset.
  RenderEngine.resetVoiceReplayParts();
  RenderEngine.markMsgWinRedraw();
  RenderEngine.markVoiceReplayIcons();
  RenderEngine.markSelBtnRedraw();
  RenderEngine.markSysBtnRedraw();
  RenderEngine.markMsgBkWindowRedraw();
  RenderEngine.markFsMsgBkRedraw();
  if (cursor) {
    if (CursorDraw.image != nullptr) G00ImageCalcRect(CursorDraw.image, &CursorDraw.current);
    DisplayParamsInvalidate(&CursorDraw.current, &CursorDraw.previous, nullptr, nullptr);
  }
}

void CommitOverlays(bool cursor) {
  DisplayParamsCopy(&ScreenFilterState.current, &ScreenFilterState.previous, nullptr, nullptr);
  RenderEngine.commitModeIcons();
  RenderEngine.commitVoiceReplayIcons();
  RenderEngine.commitMsgWinRedraw();
  RenderEngine.commitSelBtnRedraw();
  RenderEngine.commitSysBtnRedraw();
  RenderEngine.commitMsgBkWindow();
  RenderEngine.commitFsMsgBkRedraw();
  if (cursor) DisplayParamsCopy(&CursorDraw.current, &CursorDraw.previous, nullptr, nullptr);
}

}  // namespace

ScreenTargetRecord CaptureTarget;

void ComposeLayers(const ComposePass& p) {
  SetSurfaceFromTarget(p.target);
  const ObjLevelRule r = RuleOf(p);
  const bool baseOverride = WipeParams.noCommit != 0 && p.baseKind == 0;
  if (p.backgroundFlag == 1) RenderEngine.haikeiInvalidateChanged(p.side);
  if (p.mode >= 0 && p.mode <= 2) {
    RenderEngine.markObjSideRedraw(p.side, r.lower, r.upper, r.transition);
  }
  if (RenderEngine.takeDebugObjOverlayRequest() != 0 && DebugModeFlag != 0) FullRedrawFlag = 1;
  // The mouse cursor is drawn over everything while a capture that shows it runs.
  const bool cursor = RenderEngine.captureShowsCursor() != 0;
  if (p.overlayPass == 2) MarkOverlays(cursor);

  if (p.listKind == 2) {
    PushRedrawRect(RedrawRectList, WipeParams.oldX1, WipeParams.oldY1, WipeParams.oldX2,
                   WipeParams.oldY2);
  } else {
    if (FullRedrawFlag != 0)
      RedrawMarkRect(0, 0, RedrawMap.screenWidth - 1, RedrawMap.screenHeight - 1);
    if (p.listKind == 1) {
      RedrawClearRect(WipeParams.oldX1, WipeParams.oldY1, WipeParams.oldX2, WipeParams.oldY2);
    }
    RedrawBuildRectList();
  }
  const bool bands = PrepareObjDraw(p, r, baseOverride);
  if (RedrawRectList.block.handle != 0) {
    for (int i = 0; i < RedrawRectList.count; ++i) {
      const RedrawRect& rect = RedrawRectList.Items()[i];
      std::int64_t y = rect.y1;
      do {
        const std::int64_t last =
            bands ? std::min<std::int64_t>(y + kBandRows - 1, rect.y2) : rect.y2;
        DrawClip = {rect.x1, static_cast<std::int32_t>(y), rect.x2,
                    static_cast<std::int32_t>(last)};
        DrawLowLayers(p, r, baseOverride);
        y = last + 1;
      } while (y <= rect.y2);
      DrawClip = {rect.x1, rect.y1, rect.x2, rect.y2};
      DrawHighLayers(p, r, cursor);
    }
  }
  if (ObjectsDrawn(p)) RenderEngine.endObjSideDraw();

  if (p.backgroundFlag == 1 && (p.side == 0 || p.side == 1)) RenderEngine.haikeiCommitFrame(p.side);
  if (p.mode == 0 || p.mode == 1 || p.mode == 3) {
    RenderEngine.saveObjSideDrawState(p.side, r.lower, r.upper, r.transition);
  }
  if (p.overlayPass == 2) CommitOverlays(cursor);
}

void FrameDrawBaseBank(int kind) {
  const int bank = BaseBankOf(kind);
  int quakeLayer = 0, originX = 0, originY = 0, destX = 0, destY = 0;
  switch (kind) {
    case 1:
      quakeLayer = 1;
      originX = WipeParams.srcX1;
      originY = WipeParams.srcY1;
      destX = WipeParams.dstX;
      destY = WipeParams.dstY;
      break;
    case 2:
      quakeLayer = -1;
      break;
    default:
      break;
  }
  if (bank < 0 || bank >= kImageBankCount) return;
  const ImageBankRecord& b = ImageBank[bank];
  if (b.block.handle == 0) return;
  const int dx = quakeLayer < 0 ? 0 : QuakeOffsets.x[quakeLayer];
  const int dy = quakeLayer < 0 ? 0 : QuakeOffsets.y[quakeLayer];
  SimpleBlitRecord blit{};
  blit.dstPixels = DrawSurface.pixels;
  blit.dstWidth = DrawSurface.width;
  blit.dstHeight = DrawSurface.height;
  blit.srcPixels = b.Pixels();
  blit.srcWidth = b.width;
  blit.srcHeight = b.height;
  blit.originX = originX - dx;
  blit.originY = originY - dy;
  blit.destY = destY;
  blit.clipX1 = DrawClip.x1;
  blit.clipY1 = DrawClip.y1;
  blit.clipX2 = DrawClip.x2;
  blit.clipY2 = DrawClip.y2;
  blit.alpha = 255;
  SimpleBlit(destX, blit);
  // A shaken picture shows no stale pixels beside it.
  if (dx != 0 || dy != 0) {
    BorderRects bands;
    ComputeBorderRects(&bands, destY + dy - originY, b.width, b.height, destX + dx - originX);
    FillBorderRectsBlack(bands);
  }
}

}  // namespace sf
