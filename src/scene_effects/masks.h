// Wipe-mask files.
#pragma once

#include <cstdint>

#include "graphics/grp_bank_ops.h"

namespace sf {

// 2 for a null or empty name; 1 when the mask exists as an m00 image (M00 folder, then M00 pack),
// else as a g00 (G00 folder, pack), else as a pdt (PDT folder, pack); otherwise 0, with the name
// copied into notFoundName (kPathSize bytes) when it is given.
int MaskFileExists(const char* name, char* notFoundName);

// The mask of an image rectangle (corners in any order, four -1 for the whole image): each byte
// the grey level of the pixel at its place, in a fresh block tagged "VYKMASK". 0, and no block,
// when the rectangle misses the image or the block could not be allocated.
int MaskFromImageRect(MaskSlotRecord& mask, const std::uint32_t* pixels, int width, int height,
                      int x1, int y1, int x2, int y2);

// The four mask slots emptied at the game's start, and their pixel blocks freed at its release.
void MaskBankInitAll();
void MaskBankFreeAll();
// Not built yet: the slots' copies kept across special calls, freed at the release.
void MaskBankFreeExcallCopies();

}  // namespace sf
