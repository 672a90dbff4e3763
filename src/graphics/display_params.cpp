/*
 * Works out which screen areas to repaint when a display record or its list of parts differs from
 * the previous one. Comparing the two states decides whether anything is marked; the old and the
 * new areas then both go to the redraw map. Copying a record hands its drawn areas over to the
 * destination and clears them in the source.
 */
#include "graphics/display_params.h"

#include <algorithm>

#include "base/untouched_pages.h"
#include "graphics/redraw_map.h"

namespace sf {
namespace {

RedrawRect DrawnRect(const DisplayParams& p) {
  return {p.drawnX1, p.drawnY1, p.drawnX2, p.drawnY2};
}
RedrawRect PartRect(const DisplayPartList& l, int i) {
  return {l.x1[i], l.y1[i], l.x2[i], l.y2[i]};
}

// Owners never store more than 32 parts; a larger count is read as 32.
int PartCount(const DisplayPartList& l) { return std::clamp(l.count, 0, kDisplayPartMax); }

// Four times -1 stands for "nothing drawn"; a rectangle with only some coordinates at -1 is still
// marked.
void Mark(const RedrawRect& r) {
  if (r == RedrawRect{-1, -1, -1, -1}) return;
  RedrawMarkRect(r.x1, r.y1, r.x2, r.y2);
}

// The previous rectangle, and the current one when it differs.
void MarkPair(const RedrawRect& previous, const RedrawRect& current) {
  // Something moved from 0..99 to 50..149 needs both areas: the old one to be erased, the new one
  // to be drawn.
  Mark(previous);
  if (current != previous) Mark(current);
}

}  // namespace

void DisplayParamsReset(DisplayParams* record, int show, DisplayPartList* parts) {
  // The change count survives the reset, so it is saved before the whole record is overwritten.
  const std::int32_t changeCount = record->changeCount;
  *record = kResetDisplayParams;
  record->show = show;
  record->changeCount = changeCount;
  if (parts != nullptr) parts->count = 0;
}

void DisplayParamsResetIfChanged(DisplayParams* record) {
  DisplayParams fresh = kResetDisplayParams;
  // Taking over the current count keeps it from making the two records differ.
  fresh.changeCount = record->changeCount;
  SetIfChanged(*record, fresh);
}

void DisplayParamsInvalidate(const DisplayParams* current, const DisplayParams* previous,
                             const DisplayPartList* currentParts,
                             const DisplayPartList* previousParts) {
  // With either record null this is false, and only the parts can cause marks.
  const bool changed = current != nullptr && previous != nullptr && *current != *previous;
  if (currentParts != nullptr && previousParts != nullptr) {
    const int currentCount = PartCount(*currentParts);
    const int previousCount = PartCount(*previousParts);
    // With different counts the parts can't be paired by index: going from 2 to 3 marks all five
    // rectangles.
    if (currentCount != previousCount) {
      for (int i = 0; i < previousCount; ++i) Mark(PartRect(*previousParts, i));
      for (int i = 0; i < currentCount; ++i) Mark(PartRect(*currentParts, i));
    } else {
      bool partsEqual = true;
      for (int i = 0; i < currentCount && partsEqual; ++i) {
        partsEqual = PartRect(*currentParts, i) == PartRect(*previousParts, i);
      }
      // A changed record marks its parts even when their rectangles are equal, since they may look
      // different in the same place.
      if (!changed && partsEqual) return;
      for (int i = 0; i < currentCount; ++i) {
        MarkPair(PartRect(*previousParts, i), PartRect(*currentParts, i));
      }
    }
  }
  if (changed) MarkPair(DrawnRect(*previous), DrawnRect(*current));
}

void DisplayParamsCopy(DisplayParams* source, DisplayParams* destination,
                       DisplayPartList* sourceParts, DisplayPartList* destinationParts) {
  *destination = *source;
  // Must follow the copy, or the destination would receive the cleared rectangle.
  source->drawnX1 = source->drawnY1 = source->drawnX2 = source->drawnY2 = -1;
  if (sourceParts != nullptr && destinationParts != nullptr) {
    const int count = PartCount(*sourceParts);
    destinationParts->count = count;
    std::copy_n(sourceParts->x1, count, destinationParts->x1);
    std::copy_n(sourceParts->y1, count, destinationParts->y1);
    std::copy_n(sourceParts->x2, count, destinationParts->x2);
    std::copy_n(sourceParts->y2, count, destinationParts->y2);
    // Only the count is cleared; the old coordinates stay but are no longer read.
    sourceParts->count = 0;
  }
}

}  // namespace sf
