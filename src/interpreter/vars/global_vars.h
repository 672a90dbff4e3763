// The variables that belong to the player rather than to one saved game: banks G and Z, the
// global names and the packed M strings. They live outside the save state block and travel in
// the global save file "save999.sav"; its body is this record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/vars/int_var_banks.h"
#include "platform/clock.h"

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

// The head of "save999.sav"; the GlobalVarBlock packed with the byte LZSS coder follows.
struct GlobalSaveHeader {
  int32_t headerSize;  // 164
  int32_t version;     // accepted when % 100 is 2
  platform::LocalTime time;
  char tag[128];  // "VYK_GLOBAL_SAVE"
  int32_t bodyOffset;
  int32_t bodyRawSize;  // sizeof(GlobalVarBlock)
  int32_t bodyPackedSize;
};
static_assert(offsetof(GlobalSaveHeader, time) == 8);
static_assert(offsetof(GlobalSaveHeader, tag) == 24);
static_assert(offsetof(GlobalSaveHeader, bodyOffset) == 152);
static_assert(offsetof(GlobalSaveHeader, bodyPackedSize) == 160);
static_assert(sizeof(GlobalSaveHeader) == 164);

// Game-system initialisation, after the global names: G, Z and the M strings from their
// configured initial values.
void InitGlobalVars();
// Game-system release: frees the M strings.
void FreeMStrVars();
// The global save through the safety write, with the M strings packed into their area first;
// nothing while saving is disabled.
void WriteGlobalSave();
// Puts the global save over the GlobalVarBlock and the M strings; nothing while saving is
// disabled or for a missing, foreign or damaged file.
void ReadGlobalSave();

}  // namespace sf
