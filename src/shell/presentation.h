// Presentation: where the game picture sits in the main window's client area, what is repainted
// after each frame, painting the picture (1:1, scaled or zoomed, with the screen shake), the list
// of changed screen rectangles, the window title and the debugger's redraw-mask overlay.
#pragma once

#include <cstdint>

#include "graphics/redraw_map.h"

namespace sf {

// A client-area rectangle with exclusive right and bottom edges, as the window repaints it.
struct ClientRect {
  int left, top, right, bottom;
  friend bool operator==(const ClientRect&, const ClientRect&) = default;
};

// Places the picture in the client area by the layout and the fit mode (once per frame).
void PlacePicture();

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

// Paints the picture into the client area: what was marked since the last paint is taken
// from the presented pixels. Nothing happens without a client area, a screen or pixels.
void PaintMainWindow();
void PresentUnscaled();
void PresentScaled();
void PresentZoomed();

// Makes the list the one whole-screen rectangle.
void RequestFullRedraw();

// Sets the main window's title from the caption, the game's subtitle and, in debug mode, the
// interpreter's position.
void UpdateWindowTitle();
constexpr int kWindowTitleSize = 1024;

// Tints the whole frame being composed, so that the developer sees what is redrawn.
void DrawRedrawMaskOverlay();

// 1 when the main window, an open text input box, a debug window (in debug mode) or the
// resolution dialog is the active window.
int IsGameWindowActive();

}  // namespace sf
