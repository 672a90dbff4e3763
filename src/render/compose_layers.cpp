#include <algorithm>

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

// The layers of one redraw rectangle, bottom first.
void DrawLayers(const ComposePass& p, const ObjLevelRule& r, bool baseOverride, bool cursor) {
  if (!baseOverride && (p.side == 0 || p.side == 1) && RenderEngine.haikeiSlotInUse(p.side) != 0) {
    RenderEngine.haikeiDraw(p.side);
  } else {
    FrameDrawBaseBank(p.baseKind);
  }
  const bool objects = p.mode >= 0 && p.mode <= 3;
  const bool overlays = p.overlayPass != 0;
  const int top = std::max(p.transitionLevel, kLowObjLevelTop);
  if (p.mode == 4) {
    if (p.transitionLevel >= -1 && p.transitionLevel <= 11) RenderEngine.wipeDraw();
  } else if (objects) {
    for (int level = -1; level <= top; ++level) {
      if (level == p.transitionLevel) RenderEngine.wipeDraw();
      DrawObjLevelOf(p, r, level);
    }
  }
  auto upperLevel = [&](int level) {
    if (objects && top < level) DrawObjLevelOf(p, r, level);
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
  if (RedrawRectList.block.handle != 0) {
    for (int i = 0; i < RedrawRectList.count; ++i) {
      const RedrawRect& rect = RedrawRectList.Items()[i];
      DrawClip = {rect.x1, rect.y1, rect.x2, rect.y2};
      DrawLayers(p, r, baseOverride, cursor);
    }
  }

  if (p.backgroundFlag == 1 && (p.side == 0 || p.side == 1)) RenderEngine.haikeiCommitFrame(p.side);
  if (p.mode == 0 || p.mode == 1 || p.mode == 3) {
    RenderEngine.saveObjSideDrawState(p.side, r.lower, r.upper, r.transition);
  }
  if (p.overlayPass == 2) CommitOverlays(cursor);
}

void FrameDrawBaseBank(int kind) {
  int bank, quakeLayer = 0, originX = 0, originY = 0, destX = 0, destY = 0;
  switch (kind) {
    case 0:
      bank = WipeParams.dstBank;
      break;
    case 1:
      bank = WipeParams.srcBank;
      quakeLayer = 1;
      originX = WipeParams.srcX1;
      originY = WipeParams.srcY1;
      destX = WipeParams.dstX;
      destY = WipeParams.dstY;
      break;
    case 2:
      bank = kBankTransitionFrom;
      quakeLayer = -1;
      break;
    case 4:
      bank = 0;
      break;
    default:
      return;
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
