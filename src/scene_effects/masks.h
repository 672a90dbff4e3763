// Wipe-mask files.
#pragma once

namespace sf {

// 2 for a null or empty name; 1 when the mask exists as an m00 image (M00 folder, then M00 pack),
// else as a g00 (G00 folder, pack), else as a pdt (PDT folder, pack); otherwise 0, with the name
// copied into notFoundName (kPathSize bytes) when it is given.
int MaskFileExists(const char* name, char* notFoundName);

// The four mask slots emptied at the game's start, and their pixel blocks freed at its release.
void MaskBankInitAll();
void MaskBankFreeAll();
// Not built yet: the slots' copies kept across special calls, freed at the release.
void MaskBankFreeExcallCopies();

}  // namespace sf
