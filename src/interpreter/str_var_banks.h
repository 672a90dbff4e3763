// The string variable banks K, M and S.
#pragma once

#include "base/memory.h"

namespace sf {

// Copies a non-empty string variable into a new block that the caller owns; an empty variable
// leaves out untouched. Not built yet.
void ReadStrVar(int index, MemBlock* out, int bank);

}  // namespace sf
