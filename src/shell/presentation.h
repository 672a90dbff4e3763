// Presentation: where the game picture sits in the main window's client area, what is repainted
// after each frame, painting the picture (1:1, scaled or zoomed, with the screen shake), the list
// of changed screen rectangles, the window title and the debugger's redraw-mask overlay.
#pragma once

#include <cstdint>

#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "platform/present.h"
#include "render/render_frame.h"

namespace sf {

// Where the picture sits in the client area and what must be painted. Written only by the
// presentation; the window procedure, the device set-up and the GPU drawing go through the
// functions below.
struct PresentationState {
  int pictureLeft = 0;  // inclusive client coordinates
  int pictureTop = 0;
  int pictureRight = -1;
  int pictureBottom = -1;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int pictureUnscaled = 0;               // 1 when the picture is shown at exactly the screen size
  int borderRepaintNeeded = 0;           // the picture does not cover the whole client area
  int menuBarCut = 0;                    // rows of the picture hidden under a full-screen menu bar
  int lastFit[5] = {0, 100, 100, 0, 0};  // fit mode and the four custom values last seen
  int wholeRedraw = 1;                   // invalidate the whole client area next time
  int previousShakeX = 0;                // PresentedShakeZoom at the last redraw decision
  int previousShakeY = 0;
  int previousZoom = 0;
  int previousZoomCentreX = 0;
  int previousZoomCentreY = 0;
};
extern const PresentationState& Presentation;

// Back to the values at process start, for a new run of the shell in the same process.
void ResetPresentation();
// The next redraw repaints the whole client area.
void RequestWholeRedraw();
// Marks the whole client area for the next paint; the whole-redraw request is then met.
void RedrawWholeClient();
// The last-seen fit settings start as the frame buffer's creation sets the display's: fit
// inside at 100 % custom sizes.
void StartLastFit();

// A client-area rectangle with exclusive right and bottom edges, as the window repaints it.
struct ClientRect {
  int left, top, right, bottom;
  friend bool operator==(const ClientRect&, const ClientRect&) = default;
};

// Places the picture in the client area by the layout and the fit mode (once per frame).
void PlacePicture();

// The shake and zoom offsets back to 0 (before a load or the return to the menu).
void ResetPresentationOffsets();

// What must be repainted: 4 the whole client area, 3 the whole picture (it moves or zooms),
// 2 the listed rectangles, 1 nothing changed in a rendered frame, 0 no frame was rendered.
int GetRedrawKind(const RedrawRectListRecord& list);

// Marks for repainting what this frame changed (once per frame, after the render).
void RedrawIfNeeded();

// The client rectangle that repaints a changed screen rectangle, by the current placement.
ClientRect RedrawRectToClient(const RedrawRect& rect);

// Whether some of the client area waits to be painted, and the bounds of all of it.
bool PaintPending();
ClientRect PaintBounds();

// Marks part of the client area for the next paint.
void InvalidateClient(const ClientRect& rect);

// The frame rectangle (left, top, width, height) of a changed screen rectangle.
platform::Rect RedrawRectToFrame(const RedrawRect& rect);

// The picture that is painted: the presented pixels at the screen size.
platform::FrameView PresentedFrame();
// What a paint shows: the presented pixels, or while a movie's video plays a copy of them with
// the video's latest frame drawn in its rectangle.
platform::FrameView PictureToPaint();
// While a video plays, and at the paint after it stopped, the whole picture is painted.
bool VideoRepaintDue();

// Paints the picture into the client area: what was marked since the last paint is taken
// from the presented pixels. Nothing happens without a client area, a screen or pixels. While
// the GPU presenter draws, it presents instead.
void PaintMainWindow();

// The part of the picture that is shown and where in the client area: 1:1, scaled, or zoomed
// about the zoom centre, each moved by the screen shake. Empty when nothing is shown.
struct PicturePlacement {
  platform::Rect source;
  platform::Rect target;
};
PicturePlacement CurrentPlacement();
PicturePlacement UnscaledPlacement();
PicturePlacement ScaledPlacement();
PicturePlacement ZoomedPlacement();

// Sets the main window's title from the caption, the game's subtitle and, in debug mode, the
// interpreter's position.
void UpdateWindowTitle();
constexpr int kWindowTitleSize = 1024;

// The next debug title refresh rewrites the title whatever its inputs (shutdown marks it).
void MarkTitleForRefresh();

// The debug frame step's title refresh: with "#DEBUG_WINDOW_CAPTION=" set and the scenario's
// title switch on, rewrites the title when the F2 switch, the scene, the line, the graphics-stack
// count, the call depth or the suppression changed since the last one.
void RefreshDebugTitle();

// Tints the whole frame being composed, so that the developer sees what is redrawn.
void DrawRedrawMaskOverlay();

// 1 when the main window, an open text input box, a debug window (in debug mode) or the
// resolution dialog is the active window.
int IsGameWindowActive();

}  // namespace sf
