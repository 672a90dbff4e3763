// The variables that belong to the player rather than to one saved game: banks G and Z, the
// global names and the packed M strings. They live outside the save state block and travel in
// the global save file; its body is this record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/int_var_banks.h"

namespace sf {

constexpr int kPackedStrAreaSize = 10000;

struct GlobalVarBlock {
  int32_t bankG[kIntBankSize];
  int32_t bankZ[kIntBankSize];
  char names[kNameVarCount][kNameVarCellSize];
  uint8_t packedMStrings[kPackedStrAreaSize];  // written just before each global save
  uint8_t unused49166[2130];
};
static_assert(offsetof(GlobalVarBlock, bankZ) == 8000);
static_assert(offsetof(GlobalVarBlock, names) == 16000);
static_assert(offsetof(GlobalVarBlock, packedMStrings) == 39166);
static_assert(offsetof(GlobalVarBlock, unused49166) == 49166);
static_assert(sizeof(GlobalVarBlock) == 51296);

extern GlobalVarBlock LiveGlobalVars;

// Writes the global save "save999.sav". Not built yet: a stand-in.
void WriteGlobalSave();

}  // namespace sf
