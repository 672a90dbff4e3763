/*
 * Turns the presented pixels into what the main window shows. PlacePicture works out the picture's
 * rectangle in the client area; RedrawIfNeeded then collects the client bounds to repaint and the
 * changed screen rectangles; PaintMainWindow hands pixels, rectangles and a placement to the
 * platform and clears the marks. The placement must be current before the marking, because changed
 * rectangles are converted through it. With Display.d3dDrawing set, drawing and presenting go to
 * the GPU functions instead. The window title and a debugging tint are handled at the end.
 */
#include "shell/presentation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/format.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/media.h"
#include "platform/present.h"
#include "platform/window.h"
#include "shell/gpu_drawing.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/resolution_dialog.h"

namespace sf {

namespace {

PresentationState presentation;

// Compared with Display.fitMode. EffectiveFit adds -1 for 1:1, so none of these may be negative.
constexpr int kFitOneToOne = 0;
constexpr int kFitInside = 1;
constexpr int kFitStretch = 2;
constexpr int kFitHeight = 3;
constexpr int kFitCustom = 4;
// Changed rectangles kept for the next paint; more than this and the whole picture is taken.
constexpr size_t kUploadLimit = 512;

// What waits for the next paint: the client bounds to repaint and the screen rectangles whose
// pixels changed. The rectangle store is reserved once, so painting allocates nothing.
struct PaintState {
  bool pending = false;
  // Meaningful only while pending is set; the first mark after a paint overwrites it.
  ClientRect bounds{};
  // While set, the uploads list is ignored and the paint takes the full frame.
  bool uploadWhole = false;
  std::vector<platform::Rect> uploads;
};
PaintState paint;

// The presented pixels with the video drawn over them; the buffer grows only with the picture.
struct VideoPictureState {
  // PictureToPaint returns a view into this buffer, so that view holds only until its next call,
  // which may resize the buffer.
  std::vector<std::uint8_t> pixels;
  bool shownAtLastPaint = false;
};
VideoPictureState videoPicture;

}  // namespace

// A read-only alias of the record above: readers see changes at once but cannot make them.
const PresentationState& Presentation = presentation;

// The defaults include wholeRedraw = 1, so the first redraw of the new run covers the whole client
// area.
void ResetPresentation() {
  presentation = {};
  videoPicture.shownAtLastPaint = false;
}

void RequestWholeRedraw() { presentation.wholeRedraw = 1; }

// Only the mode and the two sizes are set; the offsets in lastFit[3] and [4] keep their values.
// PlacePicture asks for a whole redraw when the display's settings differ from these.
void StartLastFit() {
  presentation.lastFit[0] = 1;
  presentation.lastFit[1] = presentation.lastFit[2] = 100;
}

// Keeps one bounding box, not a list: {0, 0, 10, 10} followed by {50, 50, 60, 60} gives {0, 0, 60,
// 60}, including the unchanged area between them.
void InvalidateClient(const ClientRect& rect) {
  if (!paint.pending) {
    paint.bounds = rect;
    paint.pending = true;
    return;
  }
  paint.bounds.left = std::min(paint.bounds.left, rect.left);
  paint.bounds.top = std::min(paint.bounds.top, rect.top);
  paint.bounds.right = std::max(paint.bounds.right, rect.right);
  paint.bounds.bottom = std::max(paint.bounds.bottom, rect.bottom);
}

// The corners are inclusive and may come in either order: x1 = 19, x2 = 10 gives left 10 and width
// 10. The subtraction is done in 64 bits and the size capped, so extreme corners cannot overflow
// an int.
platform::Rect RedrawRectToFrame(const RedrawRect& rect) {
  const std::int64_t x1 = std::min(rect.x1, rect.x2), x2 = std::max(rect.x1, rect.x2);
  const std::int64_t y1 = std::min(rect.y1, rect.y2), y2 = std::max(rect.y1, rect.y2);
  return {static_cast<int>(x1), static_cast<int>(y1),
          static_cast<int>(std::min<std::int64_t>(x2 - x1 + 1, INT32_MAX)),
          static_cast<int>(std::min<std::int64_t>(y2 - y1 + 1, INT32_MAX))};
}

namespace {

void NoteUpload(const RedrawRect& rect) {
  if (paint.uploadWhole) return;
  if (paint.uploads.capacity() < kUploadLimit) paint.uploads.reserve(kUploadLimit);
  // The 513th rectangle switches to the whole picture, and later ones are dropped until
  // PaintMainWindow clears the flag.
  if (paint.uploads.size() == kUploadLimit) {
    paint.uploadWhole = true;
    return;
  }
  paint.uploads.push_back(RedrawRectToFrame(rect));
}

// The product is formed in 64 bits before dividing, so it does not overflow for screen-sized
// values. The result is rounded toward zero, and the denominator must not be 0.
int Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  return static_cast<int>(value * numerator / denominator);
}

bool CustomFitIsIdentity() {
  return Display.customWidthPercent == 100 && Display.customHeightPercent == 100 &&
         Display.offsetXPercent == 0 && Display.offsetYPercent == 0;
}

// The fit mode that applies now; -1 means 1:1. Windowed layouts stretch unless the client has
// the screen size. A fit mode no dialog sets (a damaged save) fits inside, showing everything.
int EffectiveFit() {
  const bool exact =
      Display.clientWidth == Display.screenWidth && Display.clientHeight == Display.screenHeight;
  if (Display.fullScreenLayout == 0) return exact ? -1 : kFitStretch;
  switch (Display.fitMode) {
    case kFitOneToOne:
      return -1;
    // An exact client size does not matter here, since custom percentages are taken of the screen
    // size and not of the client.
    case kFitCustom:
      return CustomFitIsIdentity() ? -1 : kFitCustom;
    case kFitInside:
    case kFitStretch:
    case kFitHeight:
      return exact ? -1 : Display.fitMode;
    default:
      return exact ? -1 : kFitInside;
  }
}

// Divides by the screen size, so PlacePicture calls it only when both screen dimensions are
// positive.
void PictureSize(int fit, int* width, int* height) {
  const int sw = Display.screenWidth, sh = Display.screenHeight, cw = Display.clientWidth,
            ch = Display.clientHeight;
  switch (fit) {
    // Full width is tried first, then full height if that is too tall. A 1280x720 screen in a
    // 1920x1200 client gives 1920x1080; in a 1920x1000 client the height would exceed 1000, so it
    // becomes 1777x1000.
    case kFitInside:
      *width = cw;
      *height = Scale(sh, cw, sw);
      if (*height > ch) {
        *width = Scale(ch, sw, sh);
        *height = ch;
      }
      break;
    case kFitStretch:
      *width = cw;
      *height = ch;
      break;
    // The width follows from the height and may exceed the client; PlacePicture then gets a
    // negative left edge and the sides fall outside.
    case kFitHeight:
      *width = Scale(ch, sw, sh);
      *height = ch;
      break;
    default:
      *width = Scale(Display.customWidthPercent, sw, 100);
      *height = Scale(Display.customHeightPercent, sh, 100);
      break;
  }
}

// Hands the picture and what changed in it since the last paint to the platform.
void Present(const PicturePlacement& placement) {
  const platform::FrameView frame = PictureToPaint();
  const platform::Rect whole{0, 0, frame.width, frame.height};
  if (paint.uploadWhole) {
    platform::PresentFrameAt(frame, {&whole, 1}, placement.source, placement.target);
  } else {
    platform::PresentFrameAt(frame, paint.uploads, placement.source, placement.target);
  }
}

}  // namespace

platform::FrameView PresentedFrame() {
  return {PresentedBuffer, Display.screenWidth, Display.screenHeight, Display.screenWidth * 4};
}

// The video is drawn on a copy so that the presented pixels stay free of it and can be shown again
// once the video stops.
platform::FrameView PictureToPaint() {
  const platform::FrameView frame = PresentedFrame();
  // Recorded at each paint so that VideoRepaintDue still asks for one more paint after the video
  // ends, which replaces its last image.
  videoPicture.shownAtLastPaint = platform::MediaVideoShown();
  if (!videoPicture.shownAtLastPaint || !platform::FrameIsValid(frame)) return frame;
  const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
  videoPicture.pixels.resize(rowBytes * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    // Rows are copied one by one because the source advances by its pitch while the copy is
    // tightly packed.
    std::memcpy(videoPicture.pixels.data() + rowBytes * y,
                frame.pixels + static_cast<std::size_t>(frame.pitch) * y, rowBytes);
  }
  platform::DrawMediaVideo(
      {videoPicture.pixels.data(), frame.width, frame.height, static_cast<int>(rowBytes)});
  return {videoPicture.pixels.data(), frame.width, frame.height, static_cast<int>(rowBytes)};
}

bool VideoRepaintDue() { return videoPicture.shownAtLastPaint || platform::MediaVideoShown(); }

void PlacePicture() {
  presentation.pictureUnscaled = 0;
  // Without a valid screen size the 1:1 path is taken, which avoids a division by zero in
  // PictureSize.
  const int fit = Display.screenWidth > 0 && Display.screenHeight > 0 ? EffectiveFit() : -1;
  int width = Display.screenWidth, height = Display.screenHeight;
  if (fit < 0) {
    presentation.pictureUnscaled = 1;
  } else {
    PictureSize(fit, &width, &height);
    // A scaling mode can still arrive at the screen size, for example when the height already
    // matches; the cheaper 1:1 conversion then applies.
    if (width == Display.screenWidth && height == Display.screenHeight)
      presentation.pictureUnscaled = 1;
  }
  // Centres the picture; one larger than the client gets a negative edge, as (1000 - 1280) / 2 =
  // -140.
  presentation.pictureLeft = (Display.clientWidth - width) / 2;
  presentation.pictureTop = (Display.clientHeight - height) / 2;
  if (fit == kFitCustom) {
    presentation.pictureLeft += Scale(Display.offsetXPercent, width, 100);
    presentation.pictureTop += Scale(Display.offsetYPercent, height, 100);
  }
  presentation.pictureRight = presentation.pictureLeft + width - 1;
  presentation.pictureBottom = presentation.pictureTop + height - 1;

  // A full-screen menu bar covers the top rows: the picture moves up under it.
  presentation.menuBarCut = 0;
  if (Display.fullScreenLayout != 0 && Display.menuPresent != 0) {
    int shift = Display.menuBarHeight;
    // If there is less room above the picture than the bar needs, the picture stops at row 0 and
    // the rest becomes menuBarCut. With top 12 and a bar of 20, top becomes 0 and the cut 8. The
    // placements subtract the cut, so painting starts at -8, which is the full shift of 20.
    if (presentation.pictureTop < Display.menuBarHeight) {
      presentation.menuBarCut = Display.menuBarHeight - presentation.pictureTop;
      shift = presentation.pictureTop;
    }
    presentation.pictureTop -= shift;
    presentation.pictureBottom -= shift;
  }

  presentation.pictureWidth = presentation.pictureRight - presentation.pictureLeft + 1;
  presentation.pictureHeight = presentation.pictureBottom - presentation.pictureTop + 1;
  presentation.borderRepaintNeeded = presentation.pictureLeft != 0 ||
                                     presentation.pictureTop != 0 ||
                                     presentation.pictureWidth != Display.clientWidth ||
                                     presentation.pictureHeight != Display.clientHeight;

  const int fitValues[5] = {Display.fitMode, Display.customWidthPercent,
                            Display.customHeightPercent, Display.offsetXPercent,
                            Display.offsetYPercent};
  // A changed fit setting can uncover old borders, so the whole client area is requested, not just
  // the picture.
  if (!std::equal(fitValues, fitValues + 5, presentation.lastFit)) {
    std::copy(fitValues, fitValues + 5, presentation.lastFit);
    presentation.wholeRedraw = 1;
  }
}

// Tests run from the widest repaint to the narrowest, so the first match wins. The previous shake
// and zoom count too: the frame after a shake ends must repaint the picture at its resting place.
// The zoom centre needs no test, since it matters only while zoom is nonzero, which already gives
// 3.
int GetRedrawKind(const RedrawRectListRecord& list) {
  if (presentation.wholeRedraw != 0) return 4;
  if (PresentedShakeZoom.shakeX != 0 || PresentedShakeZoom.shakeY != 0 ||
      PresentedShakeZoom.zoom != 0 || presentation.previousShakeX != 0 ||
      presentation.previousShakeY != 0 || presentation.previousZoom != 0 ||
      FrameRenderedFlag == 999) {
    return 3;
  }
  if (FrameRenderedFlag == 0) return 0;
  if (list.block.handle == 0 || list.count <= 0) return 1;
  return 2;
}

ClientRect RedrawRectToClient(const RedrawRect& rect) {
  ClientRect client;
  if (presentation.pictureUnscaled != 0) {
    client = {presentation.pictureLeft + rect.x1, presentation.pictureTop + rect.y1,
              presentation.pictureLeft + rect.x2 + 1, presentation.pictureTop + rect.y2 + 1};
  } else {
    const int pw = presentation.pictureWidth, ph = presentation.pictureHeight,
              sw = Display.screenWidth, sh = Display.screenHeight;
    // Scaled edges are rounded, so one extra pixel is marked on each side. With a 1920-wide
    // picture at left 0 of a 1280-wide screen, columns 100 to 199 give 149 to 301, and the
    // even-column step below makes the left edge 148.
    client = {Scale(rect.x1, pw, sw) + presentation.pictureLeft - 1,
              Scale(rect.y1, ph, sh) + presentation.pictureTop - 1,
              Scale(std::int64_t{rect.x2} + 1, pw, sw) + presentation.pictureLeft + 1,
              Scale(std::int64_t{rect.y2} + 1, ph, sh) + presentation.pictureTop + 1};
  }
  if (Display.fullScreenLayout != 0 && Display.menuPresent != 0) {
    client.top -= Display.menuBarHeight;
    client.bottom -= Display.menuBarHeight;
  }
  // Scaled copies start on an even column, so that neighbouring columns are painted together.
  if (client.left % 2 != 0) --client.left;
  return client;
}

void RedrawWholeClient() {
  InvalidateClient({0, 0, Display.clientWidth, Display.clientHeight});
  presentation.wholeRedraw = 0;
}

void RedrawIfNeeded() {
  if (Display.d3dDrawing != 0) {
    D3dDrawFrame();
  } else {
    switch (GetRedrawKind(RedrawRectList)) {
      case 3:
        // Replaces the 999 that forces this case, so the forced repaint happens once.
        FrameRenderedFlag = 1;
        InvalidateClient({presentation.pictureLeft, presentation.pictureTop,
                          presentation.pictureRight + 1, presentation.pictureBottom + 1});
        paint.uploadWhole = true;
        break;
      case 4:
        FrameRenderedFlag = 1;
        RedrawWholeClient();
        paint.uploadWhole = true;
        break;
      case 2:
        for (int i = 0; i < RedrawRectList.count; ++i) {
          InvalidateClient(RedrawRectToClient(RedrawRectList.Items()[i]));
          // The same rectangle is noted twice in different coordinates: client bounds for the
          // window, screen pixels for the upload.
          NoteUpload(RedrawRectList.Items()[i]);
        }
        break;
      default:
        break;
    }
    // Checked after the switch because a video needs painting even when no game frame was
    // rendered.
    if (VideoRepaintDue()) {
      InvalidateClient({presentation.pictureLeft, presentation.pictureTop,
                        presentation.pictureRight + 1, presentation.pictureBottom + 1});
      paint.uploadWhole = true;
    }
  }
  // Stored only after GetRedrawKind has compared against the old values; doing it earlier would
  // hide the end of a shake or zoom.
  presentation.previousShakeX = PresentedShakeZoom.shakeX;
  presentation.previousShakeY = PresentedShakeZoom.shakeY;
  presentation.previousZoom = PresentedShakeZoom.zoom;
  presentation.previousZoomCentreX = PresentedShakeZoom.zoomCentreX;
  presentation.previousZoomCentreY = PresentedShakeZoom.zoomCentreY;
}

bool PaintPending() { return paint.pending; }
ClientRect PaintBounds() { return paint.bounds; }

void PaintMainWindow() {
  if (Display.d3dDrawing != 0) {
    D3dPresent();
  } else if (Display.clientWidth > 0 && Display.clientHeight > 0 && Display.screenWidth > 0 &&
             Display.screenHeight > 0 && PresentedBuffer != nullptr) {
    Present(CurrentPlacement());
  }
  // Cleared only after Present has read them. Clearing the vector keeps its capacity, so the
  // reserve in NoteUpload is not repeated.
  paint.pending = false;
  paint.uploadWhole = false;
  paint.uploads.clear();
}

PicturePlacement CurrentPlacement() {
  // Zoom takes precedence, because its source rectangle is no longer the full screen whatever the
  // fit.
  if (PresentedShakeZoom.zoom != 0) return ZoomedPlacement();
  return presentation.pictureUnscaled != 0 ? UnscaledPlacement() : ScaledPlacement();
}

PicturePlacement UnscaledPlacement() {
  return {{0, 0, Display.screenWidth, Display.screenHeight},
          {presentation.pictureLeft + PresentedShakeZoom.shakeX,
           presentation.pictureTop - presentation.menuBarCut + PresentedShakeZoom.shakeY,
           Display.screenWidth, Display.screenHeight}};
}

PicturePlacement ScaledPlacement() {
  // The shake is given in screen pixels and grows with the picture: 10 on a 1280-wide screen shown
  // 1920 wide moves it by 15.
  const int dx = Scale(presentation.pictureWidth, PresentedShakeZoom.shakeX, Display.screenWidth);
  const int dy = Scale(presentation.pictureHeight, PresentedShakeZoom.shakeY, Display.screenHeight);
  return {{0, 0, Display.screenWidth, Display.screenHeight},
          {presentation.pictureLeft + dx, presentation.pictureTop - presentation.menuBarCut + dy,
           presentation.pictureWidth, presentation.pictureHeight}};
}

// Keeps the target fixed and changes the source around the centre: a positive zoom takes a smaller
// source and magnifies, a negative one takes a source larger than the screen and shrinks the
// picture.
PicturePlacement ZoomedPlacement() {
  const std::int64_t sw = Display.screenWidth, sh = Display.screenHeight;
  // The zoom centre's row counted from the bottom, as the source rectangle is measured.
  const std::int64_t cx = PresentedShakeZoom.zoomCentreX,
                     cy = (sh - 1) - PresentedShakeZoom.zoomCentreY;
  std::int64_t x0, y0, width, height;
  if (PresentedShakeZoom.zoom >= 0) {
    // For width 1280, centre 640 and zoom 128, k is 127, x0 is 640 - 318 = 322 and the width 318 +
    // 318 + 1 = 637. From 255 up, k is 0 and a single pixel fills the picture.
    const std::int64_t k = 255 - std::min(PresentedShakeZoom.zoom, 255);
    // Moving the source left moves the picture right, hence the minus; y0 is counted from the
    // bottom, so its sign is the opposite and a positive shakeY moves the picture down, as in the
    // other placements.
    x0 = cx - k * cx / 255 - PresentedShakeZoom.shakeX;
    y0 = cy - k * cy / 255 + PresentedShakeZoom.shakeY;
    width = k * (sw - 1 - cx) / 255 + k * cx / 255 + 1;
    height = k * (sh - 1 - cy) / 255 + k * cy / 255 + 1;
  } else if (-PresentedShakeZoom.zoom >= 255) {
    return {};
  } else {
    const std::int64_t k = 255 + PresentedShakeZoom.zoom;
    x0 = cx - 255 * cx / k - PresentedShakeZoom.shakeX;
    y0 = cy - 255 * cy / k + PresentedShakeZoom.shakeY;
    width = 255 * (sw - 1 - cx) / k + 255 * cx / k + 1;
    height = 255 * (sh - 1 - cy) / k + 255 * cy / k + 1;
  }
  if (width <= 0 || height <= 0) return {};
  // The frame's rows run top-down: the source's lower edge y0 becomes its top row.
  return {{static_cast<int>(x0), static_cast<int>(sh - y0 - height), static_cast<int>(width),
           static_cast<int>(height)},
          {presentation.pictureLeft, presentation.pictureTop - presentation.menuBarCut,
           presentation.pictureWidth, presentation.pictureHeight}};
}

namespace {

// What the last debug title showed. The debug title refresh rewrites the title only when one of
// these changed, or when the title was marked for refresh (valid = 0).
struct DebugTitleInputs {
  int valid;
  int f2Switch;
  int scene;
  int line;
  int grpStackCount;
  int callDepth;
  int suppressed;
  bool operator==(const DebugTitleInputs&) const = default;
};
DebugTitleInputs LastTitleInputs{};

}  // namespace

// Clears only the flag; the mark waits until RefreshDebugTitle gets past its own switches.
void MarkTitleForRefresh() { LastTitleInputs.valid = 0; }

void RefreshDebugTitle() {
  if (Gameexe.debug.windowCaption == 0 || LiveStateBlock.titleDisplay[0] == 0) return;
  const InterpContext& ctx = LiveStateBlock.interpContext;
  const DebugTitleInputs now{
      1,
      Display.f2SwitchCopy,
      ctx.scene,
      ctx.line,
      LiveStateBlock.grpStackCount,
      ctx.depth,
      LiveStateBlock.debugMsgSuppression[0] != 0 || LiveStateBlock.debugMsgSuppression[1] != 0};
  // now is valid: a title marked for refresh (valid 0) never compares equal.
  if (LastTitleInputs == now) return;
  UpdateWindowTitle();
  LastTitleInputs = now;
}

void UpdateWindowTitle() {
  // " ■ﾃﾞﾊﾞｯｸﾞﾒｯｾｰｼﾞ禁止" and " ■ﾃﾞﾊﾞｯｸﾞ(F2)"
  static const char kSuppressedMark[] =
      " \x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde\xd2\xaf\xbe\xb0\xbc\xde\x8b\xd6\x8e\x7e";
  static const char kDebugSwitchMark[] = " \x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde(F2)";
  const char* caption = Gameexe.program.caption;
  // The subtitle comes from save files too: it is taken within its field.
  char subtitle[sizeof LiveStateBlock.gameSubtitle];
  // The last byte is replaced by a terminator, so a field filled to its end cannot make the
  // formatting read past it.
  std::memcpy(subtitle, LiveStateBlock.gameSubtitle, sizeof subtitle - 1);
  subtitle[sizeof subtitle - 1] = '\0';
  const bool withSubtitle = Gameexe.program.subtitle != 0;
  char title[kWindowTitleSize];
  if (DebugModeFlag == 0) {
    if (withSubtitle) {
      FormatString(title, "%s %s", caption, subtitle);
    } else {
      FormatString(title, "%s", caption);
    }
  } else {
    const bool suppressed =
        LiveStateBlock.debugMsgSuppression[0] != 0 || LiveStateBlock.debugMsgSuppression[1] != 0;
    // Suppression outranks the F2 switch, so only one mark is shown when both hold.
    const char* mark = suppressed                  ? kSuppressedMark
                       : Display.f2SwitchCopy != 0 ? kDebugSwitchMark
                                                   : "";
    const InterpContext& ctx = LiveStateBlock.interpContext;
    const int scene = ctx.scene, line = ctx.line;
    const int depth = ctx.depth, stack = LiveStateBlock.grpStackCount;
    if (withSubtitle) {
      FormatString(title, "%s %s Seen%04d(%05d) Call(%03d) GS(%03d)%s", caption, subtitle, scene,
                   line, depth, stack, mark);
    } else {
      FormatString(title, "%s Seen%04d(%05d) Call(%03d) GS(%03d)%s", caption, scene, line, depth,
                   stack, mark);
    }
  }
  platform::SetMainWindowTitle(title);
}

void DrawRedrawMaskOverlay() {
  FillRectRecord fill{};
  fill.pixels = DrawSurface.pixels;
  fill.width = DrawSurface.width;
  fill.height = DrawSurface.height;
  // The corner is the last column and row, not the size: a 1280-wide screen ends at 1279.
  fill.x2 = Display.screenWidth - 1;
  fill.y2 = Display.screenHeight - 1;
  fill.red = 32;
  fill.green = 64;
  fill.blue = 200;
  fill.clipX2 = Display.screenWidth - 1;
  fill.clipY2 = Display.screenHeight - 1;
  fill.mask = {nullptr, 0, 0, 4, 4, 0, 0, 0};
  fill.alpha = 16;
  fill.mode = 0;
  FillRectColor(fill);
}

int IsGameWindowActive() {
  // The debug window is asked only in debug mode.
  return platform::IsMainWindowFocused() || EditBoxHasFocus() != 0 ||
                 (DebugModeFlag != 0 && IsDebugWindowActive() != 0) || ResolutionDlgIsActive() != 0
             ? 1
             : 0;
}

// The previous shake and zoom in the presentation record are left alone, so if they were nonzero
// the next GetRedrawKind still reports 3 and the picture is repainted at rest.
void ResetPresentationOffsets() { PresentedShakeZoom = {}; }

}  // namespace sf
