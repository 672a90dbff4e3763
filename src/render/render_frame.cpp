/*
 * Renders a frame into the buffer to be presented, and captures or zooms the picture on request.
 * RenderFrame first advances the animated parts, then chooses between the frame buffer and showing
 * bank 0 directly, and runs ComposeLayers once for a plain frame or four times for a transition.
 * The passes talk through globals: the screen target, the redraw map, the rectangle list and
 * FullRedrawFlag, so their order matters. The captures use the same composer with a caller's
 * buffer or a bank as target.
 */
#include "render/render_frame.h"

#include <algorithm>
#include <cstring>

#include "audio/movie.h"
#include "base/clocks.h"
#include "base/debug_mode.h"
#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "render/render_hooks.h"
#include "render/screen_filter.h"

namespace sf {

FrameBufferRecord FrameBuffer;
ScreenTargetRecord ScreenTarget;
// SelectScreenTarget sets this one; RenderFrame redraws everything when it differs from
// LastPresentedBuffer.
const std::uint8_t* PresentedBuffer = nullptr;
const std::uint8_t* LastPresentedBuffer = nullptr;
int ScreenTargetMode = 0;
// Frames that must still go through the frame buffer before bank 0 may be presented directly.
int DirectPresentDelay = 0;
int FrameRenderedFlag = 0;

namespace {

constexpr int kSerialPdtChannels = 8;
const char kCaptureTag[] = "disp_memory";

// The transition kind of this frame: 0 none, 1 a transition that commits, 2 one that does not.
int TransitionKind() {
  // Outside the transition state the result is 0 even with noCommit set; RenderFrame tests that
  // case itself.
  if (RenderEngine.frameStateKind() != kRenderStateTransition) return 0;
  return WipeParams.noCommit != 0 ? 2 : 1;
}

// The channels' sides of one number into the bank of the same number.
void DrawSerialPdtSides(int side) {
  for (int n = 0; n < kSerialPdtChannels; ++n) RenderEngine.serialPdtDrawSide(n, side, 0, side);
}

// Runs before any composing, and also in frames where RenderFrame then holds the screen still, so
// these updates go on behind a held picture.
void UpdateMovingLayers() {
  if (RenderEngine.captureShowsCursor() != 0) RenderEngine.prepareCursorDraw();
  ScreenZoomStep();
  RenderEngine.layerQuakeStepAll();
  RenderEngine.fullQuakeStep();
  ScreenFilterRestore();
  RenderEngine.sysBtnUpdate();
  RenderEngine.updateMsgWins();
  RenderEngine.updateSelBtn();
  RenderEngine.stepMsgCursorAnims();
  RenderEngine.updateObjSide(0);
  RenderEngine.updateObjSide(1);
  if (DebugModeFlag != 0) RenderEngine.updateDebugObjectSelection();
  RenderEngine.updateModeIcons();
  RenderEngine.haikeiUpdate(0, 1);
  // With 2, the animation state is copied between the slots after slot 0's update and before slot
  // 1's, so these three calls must keep their order.
  if (WipeParams.sameBackground == 2) {
    RenderEngine.hikCopyAnimState(0, 1);
    RenderEngine.haikeiUpdate(1, 0);
  } else {
    RenderEngine.haikeiUpdate(1, 1);
  }
  RenderEngine.haikeiStepScroll(0);
  RenderEngine.haikeiStepScroll(1);
  RenderEngine.stepWind();
}

bool CursorDrawn() {
  return RenderEngine.captureShowsCursor() != 0 && CursorDraw.image != nullptr &&
         CursorDraw.current.show != 0;
}

// Bank 0 may be presented as it is only when nothing else is on the screen.
bool Bank0AloneOnScreen(int transitionKind, int areaMarksShown) {
  const int state = RenderEngine.frameStateKind();
  // Each condition rules out something that would need composing over the bank or shifting it. A
  // new kind of layer needs a test here too, or it would vanish whenever bank 0 is presented
  // directly.
  return ImageBank[0].block.handle != 0 && transitionKind == 0 &&
         RenderEngine.redrawMaskOverlayOn() == 0 && QuakeOffsets.x[0] == 0 &&
         QuakeOffsets.y[0] == 0 && RenderEngine.isAnyMsgWinVisible() == 0 &&
         RenderEngine.isAnyFrontObjShown() == 0 && RenderEngine.isAnyModeIconShown() == 0 &&
         RenderEngine.isSysBtnPanelShown() == 0 && RenderEngine.haikeiSlotInUse(0) == 0 &&
         RenderEngine.haikeiSlotInUse(1) == 0 && RenderEngine.isSelBtnActive() == 0 &&
         MovieRunState.deviceId == -1 && !CursorDrawn() && ScreenFilterState.on == 0 &&
         state != kRenderStateBacklog && areaMarksShown == 0 && state != kRenderStateMovieReady;
}

// Keeps the memory block for the next rectangles, whereas FreeList gives it up.
void EmptyList(RedrawRectListRecord& list) { list.count = 0; }

void FreeList(RedrawRectListRecord& list) {
  if (list.block.handle != 0) MemFree(list.block);
  list = {};
}

// Moves the live list aside; the live list starts empty.
RedrawRectListRecord TakeList() {
  // The block moves with the copy, and the caller must free it. Without the reset below both
  // records would own one block and it would be freed twice.
  RedrawRectListRecord kept = RedrawRectList;
  RedrawRectList = {};
  return kept;
}

void ClearRedrawMap() {
  if (RedrawMap.cells.handle == 0) return;
  std::memset(
      RedrawMap.cells.data, 0,
      static_cast<std::size_t>(RedrawMap.columns) * static_cast<std::size_t>(RedrawMap.rows));
}

ComposePass Pass(int target, int level, int baseKind, int side, int mode, int transitionLevel,
                 int overlayPass, int listKind, int backgroundFlag, int overlayFlags) {
  // overlayFlags fills two neighbouring fields, which FrameRenderToBuffer sets separately.
  return {target,      level,    baseKind,       side,         mode,         transitionLevel,
          overlayPass, listKind, backgroundFlag, overlayFlags, overlayFlags, 1};
}

// The four passes of a transition frame: the incoming and outgoing scenes into banks 27 and 26,
// then the screen outside and inside the transition rectangle. Returns the list kept by pass 4.
RedrawRectListRecord ComposeTransitionPasses(int kind) {
  const int level = WipeParams.level;
  const bool commits = kind == 1;
  DrawSerialPdtSides(commits ? 1 : 0);
  // Pass 1 fills bank 27. A committing transition draws the source bank with side 1's objects up
  // to the level; the other kind draws the live scene from bank 0, with all object levels of side
  // 0 and the overlays.
  ComposeLayers(commits ? Pass(2, level, 1, 1, 0, kNoTransitionLevel, 0, 0, 1, 0)
                        : Pass(2, level, 4, 0, 1, kNoTransitionLevel, 2, 0, 1, 1));
  // Emptied so that pass 2 doesn't start with pass 1's rectangles, which belong to another bank.
  EmptyList(RedrawRectList);
  if (commits) DrawSerialPdtSides(0);
  // Pass 2 fills bank 26 from the destination bank. Mode 4 of the kind that doesn't commit draws
  // no objects.
  ComposeLayers(commits ? Pass(1, level, 0, 0, 0, kNoTransitionLevel, 0, 0, 1, 0)
                        : Pass(1, level, 0, 0, 4, kNoTransitionLevel, 0, 0, 0, 0));
  // What changed in bank 26 must also change on the screen, so its rectangles go back into the map
  // for pass 3.
  RedrawMarkRectList(RedrawRectList);
  EmptyList(RedrawRectList);
  // Pass 3 copies bank 26 to the screen; list kind 1 takes the transition rectangle out of the map
  // first.
  ComposeLayers(commits ? Pass(0, level, 2, 0, 2, kNoTransitionLevel, 2, 1, 0, 1)
                        : Pass(0, level, 2, 0, 4, kNoTransitionLevel, 0, 1, 0, 0));
  // Pass 4 pushes its one rectangle onto the live list, so pass 3's must be out of the way or they
  // would be drawn again.
  RedrawRectListRecord kept = TakeList();
  // Pass 4 has no base bank; wipeDraw supplies the picture. With level 5 in a committing
  // transition, wipeDraw runs when the loop reaches 5 and the objects get bounds 6 to 11. Overlay
  // pass 1 draws the overlays without marking or committing them again, as pass 3 did both.
  ComposeLayers(commits ? Pass(0, level, 3, 0, 3, level, 1, 2, 0, 1)
                        : Pass(0, level, 3, 0, 4, level, 0, 2, 0, 0));
  return kept;
}

}  // namespace

void SelectScreenTarget(int code) {
  std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(FrameBuffer.Pixels());
  int mode = code == 2 ? kTargetTransition : kTargetFrameBuffer;
  // Code 1 takes bank 0 unchecked, so the caller must know that it has memory; code 3 checks and
  // otherwise falls back to the frame buffer.
  if (code == 1 || (code == 3 && ImageBank[0].block.handle != 0)) {
    pixels = ImageBank[0].Pixels();
    mode = kTargetBank0;
  }
  ScreenTarget = {pixels, FrameBuffer.width, FrameBuffer.height};
  PresentedBuffer = reinterpret_cast<const std::uint8_t*>(pixels);
  ScreenTargetMode = mode;
}

void RenderFrame() {
  UpdateMovingLayers();
  const int kind = TransitionKind();
  const int areaMarksShown = RenderEngine.updateMouseActionAreaMarks();
  if (Bank0AloneOnScreen(kind, areaMarksShown)) {
    // After a composed frame the delay is 1: the first frame with bank 0 alone still uses the
    // frame buffer and lowers it to 0, and the second presents the bank.
    if (DirectPresentDelay > 0) {
      --DirectPresentDelay;
      SelectScreenTarget(0);
    } else {
      SelectScreenTarget(1);
    }
  } else {
    SelectScreenTarget(0);
    DirectPresentDelay = 1;
  }
  // Changes since the last frame aren't enough for a buffer that wasn't the one presented.
  if (PresentedBuffer != LastPresentedBuffer) FullRedrawFlag = 1;
  // A transition that does not commit holds the screen still outside the transition states.
  if (kind == 0 && WipeParams.noCommit != 0) return;
  if (kind != 0) RenderEngine.wipePrepareFrame();
  EmptyList(RedrawRectList);
  RenderEngine.buildMsgWinOrder();

  if (kind != 0) {
    // The transition mode also keeps the plain ComposeLayers call below from drawing over the
    // finished passes.
    SelectScreenTarget(2);
    RedrawRectListRecord kept = ComposeTransitionPasses(kind);
    if (FullRedrawFlag != 0) {
      FreeList(kept);
      FreeList(RedrawRectList);
      RequestFullRedraw();
    } else {
      // The rectangles of passes 3 and 4 are merged through the map into one list that covers
      // both. They must be marked before their lists are freed.
      RedrawMarkRectList(kept);
      RedrawMarkRectList(RedrawRectList);
      FreeList(kept);
      FreeList(RedrawRectList);
      RedrawBuildRectList();
    }
  }
  DrawSerialPdtSides(0);
  // Bank 0 and transition frames have nothing left to compose here and just turn the marks into
  // the list.
  if (ScreenTargetMode == kTargetFrameBuffer) {
    ComposeLayers({0, 0, 4, 0, 1, kNoTransitionLevel, 2, 0, 1, 1, 1, 1});
  } else if (FullRedrawFlag != 0) {
    // Marks left in the map would otherwise turn up in a later frame's list.
    ClearRedrawMap();
    RequestFullRedraw();
  } else {
    RedrawBuildRectList();
  }
  // Looks bank 0 up again, since drawing has happened since it was selected.
  if (ScreenTargetMode == kTargetBank0) SelectScreenTarget(3);
  if (DebugModeFlag != 0) {
    RenderEngine.drawDebugObjOverlays();
    if (RenderEngine.redrawMaskOverlayOn() != 0) {
      RenderEngine.drawDebugRedrawMask();
      RequestFullRedraw();
    }
  }
  RenderEngine.endMsgPrinterFrame();
  FrameRenderedFlag = 1;
  // Cleared last because the steps above read it. A frame that returned early leaves it set, so a
  // pending full redraw isn't lost.
  FullRedrawFlag = 0;
  WaitClockCompanion = 0;
  AnimClockCompanion = 0;
}

// The size comes from FrameBuffer, not from the arguments, so pixels must have room for
// FrameBuffer.width * FrameBuffer.height entries.
void FrameRenderToBuffer(std::uint32_t* pixels, int width, int height, int overlays,
                         int systemButtons) {
  (void)width;
  (void)height;
  if (pixels == nullptr || FrameBuffer.width <= 0 || FrameBuffer.height <= 0) return;
  CaptureTarget = {pixels, FrameBuffer.width, FrameBuffer.height};
  // The caller's buffer holds no earlier picture, so all of it is drawn. The flag stays set for
  // the next RenderFrame, which needs it: this pass commits the layers' states as drawn, though
  // the screen hasn't shown them.
  FullRedrawFlag = 1;
  ComposeLayers({99, 0, 4, 0, 1, kNoTransitionLevel, overlays != 0 ? 2 : 0, 0, 1,
                 systemButtons != 0 ? 1 : 0, 0, 0});
}

void CaptureScreen(MemBlock& block, std::uint32_t** pixels, int* width, int* height, int overlays,
                   int systemButtons) {
  // Cleared first, so a failure leaves null and 0 x 0. On success the caller owns the block, and
  // pixels points into it.
  block = {};
  *pixels = nullptr;
  *width = 0;
  *height = 0;
  const int w = FrameBuffer.width, h = FrameBuffer.height;
  if (w <= 0 || h <= 0) return;
  MemAlloc(block, w * h * 4, kCaptureTag);
  if (block.handle == 0) return;
  FrameRenderToBuffer(block.As<std::uint32_t>(), w, h, overlays, systemButtons);
  *pixels = block.As<std::uint32_t>();
  *width = w;
  *height = h;
}

void CaptureScreenToBank(int bank, int overlays, int systemButtons) {
  const int w = FrameBuffer.width, h = FrameBuffer.height;
  if (bank < 0 || bank >= kImageBankCount || w <= 0 || h <= 0) return;
  ImageBankRecord& b = ImageBank[bank];
  if (bank == 0) {
    // Bank 0 is the base layer itself, so the frame goes through a block of its own.
    MemBlock block;
    MemAlloc(block, w * h * 4, kCaptureTag);
    if (block.handle == 0) return;
    FrameRenderToBuffer(block.As<std::uint32_t>(), w, h, overlays, systemButtons);
    // Bank 0 keeps its own size, unlike the other banks, which are made anew to fit the frame.
    if (b.block.handle != 0 && b.width == w && b.height == h) {
      std::memcpy(b.Pixels(), block.data, static_cast<std::size_t>(w) * h * 4);
    } else {
      SimpleBlitRecord blit{};
      blit.dstPixels = b.Pixels();
      blit.dstWidth = b.width;
      blit.dstHeight = b.height;
      blit.srcPixels = block.As<std::uint32_t>();
      blit.srcWidth = w;
      blit.srcHeight = h;
      blit.clipX1 = blit.clipY1 = blit.clipX2 = blit.clipY2 = -1;
      blit.alpha = 255;
      SimpleBlit(0, blit);
    }
    MemFree(block);
  } else {
    if (b.width != w || b.height != h) {
      BankFree(bank);
      BankEnsureSize(bank, w, h);
    }
    // Also covers a bank that got no memory from BankEnsureSize.
    if (b.block.handle != 0) FrameRenderToBuffer(b.Pixels(), w, h, overlays, systemButtons);
  }
  ImageBankEngine.noteDebugBankChange(bank);
}

bool DrawPresentedView(std::uint32_t* pixels) {
  const std::int64_t w = FrameBuffer.width, h = FrameBuffer.height;
  if (pixels == nullptr || PresentedBuffer == nullptr || w <= 0 || h <= 0) return false;
  // Black stays wherever a shake or a zoom out leaves the picture short of the edges.
  std::fill_n(pixels, w * h, 0xFF000000u);
  const PresentedShakeZoomRecord& p = PresentedShakeZoom;
  const std::int64_t cx = p.zoomCentreX, cy = p.zoomCentreY;
  // Each distance from the centre to an edge of the shown part is the screen's times num / den:
  // below 1 zooms in, above 1 (a negative zoom) zooms out.
  std::int64_t num, den;
  if (p.zoom >= 0) {
    // With w 640, centre 320 and zoom 51, num / den is 204 / 255 = 0.8: left is 320 - 256 = 64 and
    // right is 320 + 255 = 575, so 512 columns fill the width.
    num = 255 - std::min(p.zoom, 255);
    den = 255;
  } else if (p.zoom > -255) {
    num = 255;
    // Zoom -51 gives 255 / 204 = 1.25 and, for the same centre, left = 320 - 400 = -80, outside
    // the picture. At -255 the divisor would be 0, hence the refusal below.
    den = 255 + p.zoom;
  } else {
    return false;
  }
  // Shake is subtracted from the source edges, so the picture moves the other way: unzoomed,
  // shakeX 10 puts left at -10 and source column 0 appears 10 pixels further right.
  const std::int64_t left = cx - cx * num / den - p.shakeX;
  const std::int64_t top = cy - cy * num / den - p.shakeY;
  const std::int64_t right = cx + (w - 1 - cx) * num / den - p.shakeX;
  const std::int64_t bottom = cy + (h - 1 - cy) * num / den - p.shakeY;
  if (right < left || bottom < top) return false;
  StretchBlitRecord r{};
  r.dstPixels = pixels;
  r.dstWidth = static_cast<int>(w);
  r.dstHeight = static_cast<int>(h);
  // The far edges are inclusive, hence w - 1 and h - 1, matching right and bottom above.
  r.dstX2 = static_cast<int>(w - 1);
  r.dstY2 = static_cast<int>(h - 1);
  r.srcPixels = reinterpret_cast<const std::uint32_t*>(PresentedBuffer);
  r.srcWidth = r.areaWidth = static_cast<int>(w);
  r.srcHeight = r.areaHeight = static_cast<int>(h);
  r.srcX1 = static_cast<int>(left);
  r.srcY1 = static_cast<int>(top);
  r.srcX2 = static_cast<int>(right);
  r.srcY2 = static_cast<int>(bottom);
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  StretchBlit(r);
  return true;
}

}  // namespace sf
