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
extern AllocFlagBank AllocFlagBanks[kAllocFlagBankCount];

// Empties the allocatable flag banks.
void ResetAllocFlagBanks();

}  // namespace sf
