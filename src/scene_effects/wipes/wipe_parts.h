// What the transition families share when they draw: the effect values, rectangles, the two
// pictures and the blits that place, stretch and rotate a picture within the clip. The frame
// rectangle is the part of the transition rectangle on the drawing surface: it is what a whole
// frame's clip is, so a family that lays its bands, halves or magnified regions out from it
// draws the same pixels whatever part of the frame is redrawn.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/full_blit.h"
#include "graphics/image_banks.h"

namespace sf {

// Effect value i (1..6) of the running transition.
int WipeE(int i);

struct WipeRect {
  int x1, y1, x2, y2;
  WipeRect Moved(int dx, int dy) const { return {x1 + dx, y1 + dy, x2 + dx, y2 + dy}; }
};
// r cut to by; false when nothing is left.
bool WipeCut(WipeRect& r, const WipeRect& by);
// The old-picture rectangle (the transition rectangle on the screen).
WipeRect WipeOldRect();
// The old-picture rectangle cut to the drawing surface.
WipeRect WipeFrameRect();
// The rectangle of slots first .. first + 3 (x1, y1, x2, y2) as they stand.
WipeRect WipeSlotRect(int first);

// The two pictures: bank 26 holds the old one at its place on the screen, bank 27 the new one
// with the new-picture rectangle's corner where the old one's lies.
struct WipePicture {
  const ImageBankRecord& bank;
  int originX, originY;  // the bank pixel at the old-picture rectangle's top-left corner
};
WipePicture WipeOldPicture();
WipePicture WipeNewPicture();

// The picture shifted by (dx, dy) from its place, shown only inside show and the clip.
void WipeDrawShifted(const WipePicture& picture, int dx, int dy, WipeRect show,
                     const WipeRect& clip, int alpha = 255);
// Where the picture shifted by (dx, dy) from its place lands within show, as its blit places it;
// false when nothing of it does.
bool WipePlaceShifted(const WipePicture& picture, int dx, int dy, const WipeRect& show,
                      BlitArea& area);
// The picture's area (screen coordinates at its place) stretched whole onto into, drawn within
// the clip. The stretch does not depend on the clip.
void WipeDrawStretched(const WipePicture& picture, const WipeRect& area, const WipeRect& into,
                       const WipeRect& clip, int alpha = 255);
// What drawing the old picture within the clip and the stretch over it would leave, in one pass:
// only at an alpha below 255; false, and nothing drawn, otherwise.
bool WipeDrawStretchedOverOld(const WipePicture& picture, const WipeRect& area,
                              const WipeRect& into, const WipeRect& clip, int alpha);
// The same over black with under's underArea stretched opaque onto underInto on it.
bool WipeDrawStretchedOverStretched(const WipePicture& picture, const WipeRect& area,
                                    const WipeRect& into, const WipePicture& under,
                                    const WipeRect& underArea, const WipeRect& underInto,
                                    const WipeRect& clip, int alpha);

// The picture's area (screen coordinates at its place) rotated by angle (tenths of a degree) and
// zoomed (thousandths) about the source pivot (screen coordinates at its place), the pivot
// landing on (toX, toY), within the clip; smoothing requested. A zoom of 0 or less draws nothing.
struct WipeTurn {
  int angle, zoomX, zoomY;
  int pivotX, pivotY;
  int toX, toY;
  int alpha;
};
void WipeDrawRotated(const WipePicture& picture, const WipeRect& area, const WipeTurn& turn,
                     const WipeRect& clip);

// Calls draw(x1, y1, x2, y2) on the clip a band of rows at a time. A style that lays one
// picture over another then finishes each band while its rows are still in the cache, where a
// whole frame drawn twice goes to memory and back between the two. Only for draws whose pixels
// do not depend on where the clip starts (the integer blits, fills and stretches).
template <class Draw>
void WipeInBands(int x1, int y1, int x2, int y2, Draw&& draw) {
  constexpr int kBandBytes = 512 * 1024;
  const int rows = std::max(1, kBandBytes / 4 / std::max(1, x2 - x1 + 1));
  for (int top = y1; top <= y2; top += rows) draw(x1, top, x2, std::min(y2, top + rows - 1));
}

// Slot 2 clamped to 0..255.
int WipeAlpha();
// Half the time, for each phase of the two-phase styles (the time is never negative).
int WipeHalfTime();

// Bands of size pixels laid across the frame from its top edge (rows) or its left edge
// (columns), count of them: the frame's edge and the first and last band that cross within.
struct WipeBandSpan {
  int from, first, last;
};
WipeBandSpan WipeBandsCrossing(bool rows, const WipeRect& within, int size, int count);

}  // namespace sf
