// The integer banks H, I and J, whose size the scenario sets at run time. They lie outside the
// save state block: no save keeps them, and every game-system initialisation leaves them
// unallocated until the scenario allocates them again.
#pragma once

#include "base/memory.h"

namespace sf {

// One allocatable bank: count ints in block; count 0 = not allocated.
struct AllocFlagBank {
  MemBlock block;
  int count = 0;
};

constexpr int kAllocFlagBankCount = 3;  // H, I, J
constexpr int kAllocFlagBankMax = 1000000;
extern AllocFlagBank AllocFlagBanks[kAllocFlagBankCount];

// Allocates count zero-filled ints, discarding what the bank held; a count outside 1 to 1,000,000
// is reported and leaves the bank unallocated.
void AllocFlagBankH(int count);
void AllocFlagBankI(int count);
void AllocFlagBankJ(int count);
void FreeFlagBankH();
void FreeFlagBankI();
void FreeFlagBankJ();
// Game-system release: frees all three.
void FreeAllocFlagBanks();
// Forgets the three banks without freeing: only where nothing is allocated (start-up, after a
// release).
void ResetAllocFlagBanks();
// bank 0, 1, 2 for H, I, J. The box is shown for the first 3 errors of a run, in every mode.
void ReportAllocCountError(int bank, int count);
// The count-error boxes shown so far in this run.
extern int AllocCountErrorBoxes;

}  // namespace sf
