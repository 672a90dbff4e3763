// The preload slots: 256 numbered slots into which the scenario loads images ahead of showing
// them, each holding one reference to a G00 file-system slot. Their names and tones travel with
// saves; after a load every named slot is loaded again. Beside them, the copy of a decoded image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/g00_image.h"

namespace sf {

constexpr int kG00BufSlotCount = 256;
constexpr int kG00BufNameSize = 36;

// One preload slot as saved.
struct G00BufSlot {
  char name[kG00BufNameSize];  // as passed, always terminated; empty = free
  int32_t tone;                // tone value of the load, -1 none
};
static_assert(sizeof(G00BufSlot) == 40);
static_assert(offsetof(G00BufSlot, tone) == 36);

// The slots live in the save state block, which binds this reference to its region.
extern G00BufSlot (&G00BufSlots)[kG00BufSlotCount];
// The G00 file-system slot each preload slot holds, -1 none (not saved).
extern int32_t G00BufIndex[kG00BufSlotCount];
// Raised in debug mode at every change of a slot, so the preload debug window redraws its row.
extern int32_t G00BufChangeCounter[kG00BufSlotCount];

// System initialisation: every slot empty.
void G00BufInit();
// Empties the slot and releases the image it held; slots outside 0..255 are ignored.
void G00BufFree(int slot);
void G00BufFreeAll();
// (Re)loads one slot; a null name only frees it. The new image is loaded before the old one is
// released, so loading the same image again decodes nothing. A failed load leaves it empty.
void G00BufLoad(int slot, const char* name, int tone);
// After a saved game is restored: loads every named slot again, in slot order.
void G00BufReloadAll();
// Named slots (not G00 references).
int G00BufCountUsed();

// Duplicates the image into the empty destination, whose block it then owns.
void G00ImageCopy(const G00Image* source, G00Image* destination);

}  // namespace sf
