// Allocatable variable banks.
#pragma once

namespace sf {

// Empties the allocatable flag banks.
void ResetAllocFlagBanks();

}  // namespace sf
