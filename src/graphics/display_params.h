// How one image that the compositor draws over the base image is shown, and the rule that marks
// the screen areas to redraw when it changes. Each owner (objects, message-window parts,
// backgrounds, buttons, icons, the screen filter) keeps a current and a previous record: it
// updates the current one, DisplayParamsInvalidate marks what changed, the image is drawn, and
// DisplayParamsCopy commits the current record as the previous one.
#pragma once

#include <cstdint>

namespace sf {

struct DisplayParams {
  std::int32_t pattern;  // pattern (part) of the owner's image
  std::int32_t x;        // screen position of the image's top-left corner (before rotating)
  std::int32_t y;
  std::int32_t blendMode;
  const std::uint8_t* maskPattern;  // TileMask pattern; null = no mask
  std::uint8_t maskShift;
  std::int32_t maskOffset;
  std::int32_t maskWidth;
  std::int32_t maskHeight;
  std::int32_t maskOriginX;
  std::int32_t maskOriginY;
  std::int32_t maskInvert;
  std::uint8_t grey;
  std::uint8_t reverse;
  std::uint8_t colourR;
  std::uint8_t colourG;
  std::uint8_t colourB;
  std::uint8_t colourAmount;
  std::int32_t toneR;  // -255 to 255
  std::int32_t toneG;
  std::int32_t toneB;
  std::int32_t brightness;
  std::uint8_t alpha;    // 0 draws nothing
  std::int32_t show;     // 0 = not drawn at all
  std::int32_t centreX;  // pivot of rotation and zoom, inside the image
  std::int32_t centreY;
  std::int32_t zoomX;  // thousandths
  std::int32_t zoomY;
  std::int32_t angle;  // tenths of a degree
  // Where the image lands on the screen this frame (inclusive); -1 in all four = not drawn.
  std::int32_t drawnX1, drawnY1, drawnX2, drawnY2;
  // Raised by the owner when its look changes in a way the other fields may not show.
  std::int32_t changeCount;
  // The record's own clip (inclusive); -1 in all four = none.
  std::int32_t clipX1, clipY1, clipX2, clipY2;
  std::uint8_t smooth;  // rotated and zoomed drawing takes the filtered path

  // Field by field, so that padding never makes two equal records differ.
  friend bool operator==(const DisplayParams&, const DisplayParams&) = default;
};

// The starting value of every field: alpha 255, zoom 1000, smooth 1, drawn and clip rectangles
// -1, the rest 0 (show 0, change count 0).
inline constexpr DisplayParams kResetDisplayParams = [] {
  DisplayParams record{};
  record.alpha = 255;
  record.zoomX = record.zoomY = 1000;
  record.drawnX1 = record.drawnY1 = record.drawnX2 = record.drawnY2 = -1;
  record.clipX1 = record.clipY1 = record.clipX2 = record.clipY2 = -1;
  record.smooth = 1;
  return record;
}();

constexpr int kDisplayPartMax = 32;

// The screen rectangles of the parts of an image drawn in pieces; part i is
// (x1[i], y1[i], x2[i], y2[i]), -1 in all four when it is not drawn.
struct DisplayPartList {
  std::int32_t count;  // 0 to 32
  std::int32_t x1[kDisplayPartMax];
  std::int32_t y1[kDisplayPartMax];
  std::int32_t x2[kDisplayPartMax];
  std::int32_t y2[kDisplayPartMax];
};

// Sets every field to its starting value (alpha 255, zoom 1000, smooth 1, drawn and clip
// rectangles -1, the rest 0) with show as given; the change count is kept. A part list, when
// given, is emptied.
void DisplayParamsReset(DisplayParams* record, int show, DisplayPartList* parts);
// The same reset (show 0, no part list) written only where a field differs, so that a record
// of the program's initial image that already holds it keeps its page unwritten.
void DisplayParamsResetIfChanged(DisplayParams* record);

// Marks in the redraw map what must be redrawn because the current state differs from the
// previous frame's. Any argument may be null: the records are compared only when both are
// given, the part lists likewise.
void DisplayParamsInvalidate(const DisplayParams* current, const DisplayParams* previous,
                             const DisplayPartList* currentParts,
                             const DisplayPartList* previousParts);

// The commit after a frame: the destination becomes the source, whose drawn rectangle is then
// cleared; with both part lists, the source's parts move to the destination.
void DisplayParamsCopy(DisplayParams* source, DisplayParams* destination,
                       DisplayPartList* sourceParts, DisplayPartList* destinationParts);

}  // namespace sf
