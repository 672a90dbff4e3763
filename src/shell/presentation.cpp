#include "shell/presentation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/format.h"
#include "config/gameexe_config.h"
#include "debugger/debug_window.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "interpreter/call_stack.h"
#include "interpreter/save_state_block.h"
#include "platform/present.h"
#include "platform/window.h"
#include "shell/main_window_state.h"
#include "shell/startup_init.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/resolution_dialog.h"

namespace sf {

namespace {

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
  ClientRect bounds{};
  bool uploadWhole = false;
  std::vector<platform::Rect> uploads;
};
PaintState paint;

void Invalidate(const ClientRect& rect) {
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

void NoteUpload(const RedrawRect& rect) {
  if (paint.uploadWhole) return;
  if (paint.uploads.capacity() < kUploadLimit) paint.uploads.reserve(kUploadLimit);
  if (paint.uploads.size() == kUploadLimit) {
    paint.uploadWhole = true;
    return;
  }
  const std::int64_t x1 = std::min(rect.x1, rect.x2), x2 = std::max(rect.x1, rect.x2);
  const std::int64_t y1 = std::min(rect.y1, rect.y2), y2 = std::max(rect.y1, rect.y2);
  paint.uploads.push_back({static_cast<int>(x1), static_cast<int>(y1),
                           static_cast<int>(std::min<std::int64_t>(x2 - x1 + 1, INT32_MAX)),
                           static_cast<int>(std::min<std::int64_t>(y2 - y1 + 1, INT32_MAX))});
}

int Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  return static_cast<int>(value * numerator / denominator);
}

bool CustomFitIsIdentity(const MainWindowState& w) {
  return w.customWidthPercent == 100 && w.customHeightPercent == 100 && w.offsetXPercent == 0 &&
         w.offsetYPercent == 0;
}

// The fit mode that applies now; -1 means 1:1. Windowed layouts stretch unless the client has
// the screen size. A fit mode no dialog sets (a damaged save) fits inside, showing everything.
int EffectiveFit(const MainWindowState& w) {
  const bool exact = w.clientWidth == w.screenWidth && w.clientHeight == w.screenHeight;
  if (w.fullScreenLayout == 0) return exact ? -1 : kFitStretch;
  switch (w.fitMode) {
    case kFitOneToOne:
      return -1;
    case kFitCustom:
      return CustomFitIsIdentity(w) ? -1 : kFitCustom;
    case kFitInside:
    case kFitStretch:
    case kFitHeight:
      return exact ? -1 : w.fitMode;
    default:
      return exact ? -1 : kFitInside;
  }
}

void PictureSize(const MainWindowState& w, int fit, int* width, int* height) {
  const int sw = w.screenWidth, sh = w.screenHeight, cw = w.clientWidth, ch = w.clientHeight;
  switch (fit) {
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
    case kFitHeight:
      *width = Scale(ch, sw, sh);
      *height = ch;
      break;
    default:
      *width = Scale(w.customWidthPercent, sw, 100);
      *height = Scale(w.customHeightPercent, sh, 100);
      break;
  }
}

platform::FrameView PresentedFrame() {
  const MainWindowState& w = MainWindow;
  return {w.presentedPixels, w.screenWidth, w.screenHeight, w.screenWidth * 4};
}

// Hands the picture and what changed in it since the last paint to the platform.
void Present(const platform::Rect& source, const platform::Rect& target) {
  const platform::FrameView frame = PresentedFrame();
  const platform::Rect whole{0, 0, frame.width, frame.height};
  if (paint.uploadWhole) {
    platform::PresentFrameAt(frame, {&whole, 1}, source, target);
  } else {
    platform::PresentFrameAt(frame, paint.uploads, source, target);
  }
}

}  // namespace

void PlacePicture() {
  MainWindowState& w = MainWindow;
  w.pictureUnscaled = 0;
  const int fit = w.screenWidth > 0 && w.screenHeight > 0 ? EffectiveFit(w) : -1;
  int width = w.screenWidth, height = w.screenHeight;
  if (fit < 0) {
    w.pictureUnscaled = 1;
  } else {
    PictureSize(w, fit, &width, &height);
    if (width == w.screenWidth && height == w.screenHeight) w.pictureUnscaled = 1;
  }
  w.pictureLeft = (w.clientWidth - width) / 2;
  w.pictureTop = (w.clientHeight - height) / 2;
  if (fit == kFitCustom) {
    w.pictureLeft += Scale(w.offsetXPercent, width, 100);
    w.pictureTop += Scale(w.offsetYPercent, height, 100);
  }
  w.pictureRight = w.pictureLeft + width - 1;
  w.pictureBottom = w.pictureTop + height - 1;

  // A full-screen menu bar covers the top rows: the picture moves up under it.
  w.menuBarCut = 0;
  if (w.fullScreenLayout != 0 && w.menuPresent != 0) {
    int shift = w.menuBarHeight;
    if (w.pictureTop < w.menuBarHeight) {
      w.menuBarCut = w.menuBarHeight - w.pictureTop;
      shift = w.pictureTop;
    }
    w.pictureTop -= shift;
    w.pictureBottom -= shift;
  }

  w.pictureWidth = w.pictureRight - w.pictureLeft + 1;
  w.pictureHeight = w.pictureBottom - w.pictureTop + 1;
  w.borderRepaintNeeded = w.pictureLeft != 0 || w.pictureTop != 0 ||
                          w.pictureWidth != w.clientWidth || w.pictureHeight != w.clientHeight;

  const int fitValues[5] = {w.fitMode, w.customWidthPercent, w.customHeightPercent,
                            w.offsetXPercent, w.offsetYPercent};
  if (!std::equal(fitValues, fitValues + 5, w.lastFit)) {
    std::copy(fitValues, fitValues + 5, w.lastFit);
    w.wholeRedraw = 1;
  }
}

int GetRedrawKind(const RedrawRectListRecord& list) {
  const MainWindowState& w = MainWindow;
  if (w.wholeRedraw != 0) return 4;
  if (w.shakeX != 0 || w.shakeY != 0 || w.zoom != 0 || w.previousShakeX != 0 ||
      w.previousShakeY != 0 || w.previousZoom != 0 || w.redrawDue == 999) {
    return 3;
  }
  if (w.redrawDue == 0) return 0;
  if (list.block.handle == 0 || list.count <= 0) return 1;
  return 2;
}

ClientRect RedrawRectToClient(const RedrawRect& rect) {
  const MainWindowState& w = MainWindow;
  ClientRect client;
  if (w.pictureUnscaled != 0) {
    client = {w.pictureLeft + rect.x1, w.pictureTop + rect.y1, w.pictureLeft + rect.x2 + 1,
              w.pictureTop + rect.y2 + 1};
  } else {
    const int pw = w.pictureWidth, ph = w.pictureHeight, sw = w.screenWidth, sh = w.screenHeight;
    client = {Scale(rect.x1, pw, sw) + w.pictureLeft - 1, Scale(rect.y1, ph, sh) + w.pictureTop - 1,
              Scale(std::int64_t{rect.x2} + 1, pw, sw) + w.pictureLeft + 1,
              Scale(std::int64_t{rect.y2} + 1, ph, sh) + w.pictureTop + 1};
  }
  if (w.fullScreenLayout != 0 && w.menuPresent != 0) {
    client.top -= w.menuBarHeight;
    client.bottom -= w.menuBarHeight;
  }
  // Scaled copies start on an even column, so that neighbouring columns are painted together.
  if (client.left % 2 != 0) --client.left;
  return client;
}

void RedrawIfNeeded() {
  MainWindowState& w = MainWindow;
  switch (GetRedrawKind(RedrawRectList)) {
    case 3:
      w.redrawDue = 1;
      Invalidate({w.pictureLeft, w.pictureTop, w.pictureRight + 1, w.pictureBottom + 1});
      paint.uploadWhole = true;
      break;
    case 4:
      w.redrawDue = 1;
      Invalidate({0, 0, w.clientWidth, w.clientHeight});
      w.wholeRedraw = 0;
      paint.uploadWhole = true;
      break;
    case 2:
      for (int i = 0; i < RedrawRectList.count; ++i) {
        Invalidate(RedrawRectToClient(RedrawRectList.Items()[i]));
        NoteUpload(RedrawRectList.Items()[i]);
      }
      break;
    default:
      break;
  }
  w.previousShakeX = w.shakeX;
  w.previousShakeY = w.shakeY;
  w.previousZoom = w.zoom;
  w.previousZoomCentreX = w.zoomCentreX;
  w.previousZoomCentreY = w.zoomCentreY;
}

bool PaintPending() { return paint.pending; }
ClientRect PaintBounds() { return paint.bounds; }

void PaintMainWindow() {
  const MainWindowState& w = MainWindow;
  if (w.clientWidth > 0 && w.clientHeight > 0 && w.screenWidth > 0 && w.screenHeight > 0 &&
      w.presentedPixels != nullptr) {
    if (w.zoom != 0) {
      PresentZoomed();
    } else if (w.pictureUnscaled != 0) {
      PresentUnscaled();
    } else {
      PresentScaled();
    }
  }
  paint.pending = false;
  paint.uploadWhole = false;
  paint.uploads.clear();
}

void PresentUnscaled() {
  const MainWindowState& w = MainWindow;
  Present({0, 0, w.screenWidth, w.screenHeight},
          {w.pictureLeft + w.shakeX, w.pictureTop - w.menuBarCut + w.shakeY, w.screenWidth,
           w.screenHeight});
}

void PresentScaled() {
  const MainWindowState& w = MainWindow;
  const int dx = Scale(w.pictureWidth, w.shakeX, w.screenWidth);
  const int dy = Scale(w.pictureHeight, w.shakeY, w.screenHeight);
  Present({0, 0, w.screenWidth, w.screenHeight},
          {w.pictureLeft + dx, w.pictureTop - w.menuBarCut + dy, w.pictureWidth, w.pictureHeight});
}

void PresentZoomed() {
  const MainWindowState& w = MainWindow;
  const std::int64_t sw = w.screenWidth, sh = w.screenHeight;
  // The zoom centre's row counted from the bottom, as the source rectangle is measured.
  const std::int64_t cx = w.zoomCentreX, cy = (sh - 1) - w.zoomCentreY;
  std::int64_t x0, y0, width, height;
  if (w.zoom >= 0) {
    const std::int64_t k = 255 - std::min(w.zoom, 255);
    x0 = cx - k * cx / 255 - w.shakeX;
    y0 = cy - k * cy / 255 + w.shakeY;
    width = k * (sw - 1 - cx) / 255 + k * cx / 255 + 1;
    height = k * (sh - 1 - cy) / 255 + k * cy / 255 + 1;
  } else if (-w.zoom >= 255) {
    Present({}, {});
    return;
  } else {
    const std::int64_t k = 255 + w.zoom;
    x0 = cx - 255 * cx / k - w.shakeX;
    y0 = cy - 255 * cy / k + w.shakeY;
    width = 255 * (sw - 1 - cx) / k + 255 * cx / k + 1;
    height = 255 * (sh - 1 - cy) / k + 255 * cy / k + 1;
  }
  if (width <= 0 || height <= 0) {
    Present({}, {});
    return;
  }
  // The frame's rows run top-down: the source's lower edge y0 becomes its top row.
  const platform::Rect source{static_cast<int>(x0), static_cast<int>(sh - y0 - height),
                              static_cast<int>(width), static_cast<int>(height)};
  Present(source, {w.pictureLeft, w.pictureTop - w.menuBarCut, w.pictureWidth, w.pictureHeight});
}

void RequestFullRedraw() {
  if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
  RedrawRectList = {};
  PushRedrawRect(RedrawRectList, 0, 0, MainWindow.screenWidth - 1, MainWindow.screenHeight - 1);
}

void UpdateWindowTitle() {
  // " ■ﾃﾞﾊﾞｯｸﾞﾒｯｾｰｼﾞ禁止" and " ■ﾃﾞﾊﾞｯｸﾞ(F2)"
  static const char kSuppressedMark[] =
      " \x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde\xd2\xaf\xbe\xb0\xbc\xde\x8b\xd6\x8e\x7e";
  static const char kDebugSwitchMark[] = " \x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde(F2)";
  const char* caption = Gameexe.program.caption;
  // The subtitle comes from save files too: it is taken within its field.
  char subtitle[sizeof LiveStateBlock.gameSubtitle];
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
    const char* mark = suppressed                     ? kSuppressedMark
                       : MainWindow.f2SwitchCopy != 0 ? kDebugSwitchMark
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
  const MainWindowState& w = MainWindow;
  FillRectRecord fill{};
  fill.pixels = DrawSurface.pixels;
  fill.width = DrawSurface.width;
  fill.height = DrawSurface.height;
  fill.x2 = w.screenWidth - 1;
  fill.y2 = w.screenHeight - 1;
  fill.red = 32;
  fill.green = 64;
  fill.blue = 200;
  fill.clipX2 = w.screenWidth - 1;
  fill.clipY2 = w.screenHeight - 1;
  fill.mask = {nullptr, 0, 0, 4, 4, 0, 0, 0};
  fill.alpha = 16;
  fill.mode = 0;
  FillRectColor(fill);
}

int IsGameWindowActive() {
  return platform::IsMainWindowFocused() || EditBoxHasFocus() != 0 ||
                 (DebugModeFlag != 0 && IsDebugWindowActive() != 0) || ResolutionDlgIsActive() != 0
             ? 1
             : 0;
}

}  // namespace sf
