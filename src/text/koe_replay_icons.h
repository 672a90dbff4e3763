// Voice replay icons: while the player pages back through the backlog window, every voiced line
// of the replayed text gets a small icon ("#KOEREPLAYICON.") beside it, and a click on one plays
// that line's voice again. The list holds the icons of the text shown now; the callers empty it
// before every replay of the windows' texts.
#pragma once

#include <cstdint>

#include "graphics/display_params.h"
#include "graphics/g00_image.h"

namespace sf {

constexpr int kKoeReplayIconMax = 16;

// One listed icon: its window, the glyph's place in the window's text area, and the voice.
struct KoeReplayIconEntry {
  int window = 0;
  int x = 0;
  int y = 0;
  int voice = -1;
  std::uint8_t layout = 0;
};

struct KoeReplayIconList {
  // The icon as a one-part image, and its half-size copy (the full-screen backlog's small mark).
  G00Image image;
  G00Image half;
  int width = 0, height = 0;
  int halfWidth = 0, halfHeight = 0;
  // One display record for all icons; its part list holds the rectangles drawn this frame.
  DisplayParams disp = {};
  DisplayParams dispPrevious = {};
  DisplayPartList parts = {};
  DisplayPartList partsPrevious = {};
  int hovered = -1;
  int count = 0;
  KoeReplayIconEntry entries[kKoeReplayIconMax];
};
extern KoeReplayIconList KoeReplayIcons;

// A plain 32-bit image becomes a part image of one part, the whole image.
void MakeOnePartImage(G00Image* image);
// No icons listed.
void ClearKoeReplayIcons();
// An icon at a voiced character of a window's replayed page; none without an image or past 16.
void AddKoeReplayIcon(int window, int x, int y, int voice, int layout);
// The icon's screen position without the window's quake; *quakePair is the window's quake pair
// that shakes it (0 the box, 1 the text).
void KoeReplayIconPos(const KoeReplayIconEntry& entry, int* x, int* y, int* quakePair);
// The per-frame window update lists the rectangles of the window's icons; its text drawing draws
// them.
void MarkKoeReplayIconRects(int window);
void DrawKoeReplayIcons(int window);
// The first icon of the window in list order under the mouse, -1 none.
int HitTestWinKoeReplayIcons(int window);
// The hovered icon of this frame (-1 none): with mouseTaken another element has the mouse; else
// the open windows from the front-most back.
int HoverKoeReplayIcon(int mouseTaken);
// Plays icon n's voice again (no lip-sync starts).
void PlayKoeReplayIcon(int n);

}  // namespace sf
