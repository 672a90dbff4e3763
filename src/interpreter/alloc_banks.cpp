/*
 * Empties the run-time sized integer banks and their recorded sizes.
 */
#include "interpreter/alloc_banks.h"

#include "interpreter/int_var_banks.h"

namespace sf {

AllocFlagBank AllocFlagBanks[kAllocFlagBankCount];

void ResetAllocFlagBanks() {
  for (int i = 0; i < kAllocFlagBankCount; ++i) {
    AllocFlagBanks[i] = AllocFlagBank{};
    // The views of bank i lie kVarBankLetterCount ids apart.
    for (int view = kVarBankH + i; view < kVarBankIdCount; view += kVarBankLetterCount) {
      VarBankSizes[view] = 0;
    }
  }
}

}  // namespace sf
