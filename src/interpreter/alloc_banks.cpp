#include "interpreter/alloc_banks.h"

namespace sf {

void ResetAllocFlagBanks() {}

}  // namespace sf
