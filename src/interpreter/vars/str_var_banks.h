// The string variable banks: K (16 cells of 64 bytes in the save state block, kept apart by
// calls), M (2000 strings of the player, kept by the global save) and S (2000 strings of the
// game). An empty M or S string is an unallocated slot; a non-empty one is a block of exactly its
// size. Saves keep M and S as packed areas: the strings one after another with their NULs, an
// empty one a single NUL, stopping before the string whose running total would reach the area's
// size, zeros after.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

constexpr int kStrBankSize = 2000;  // M and S
constexpr int kPackedStrLimit = 10000;

// The live M and S strings.
extern MemBlock MStrVars[kStrBankSize];
extern MemBlock SStrVars[kStrBankSize];

// A null or empty text empties the variable. K keeps at most 63 bytes, cut on a character.
void WriteStrVar(int index, const char* text, int bank);
// Appends text; a null text does nothing.
void AppendStrVar(int index, const char* text, int bank);
// Copies a non-empty string variable into a new block that the caller owns; an empty variable
// leaves out untouched.
void ReadStrVar(int index, MemBlock* out, int bank);

// M[index] or S[index] with the bank's pack limit and tag.
struct StrBankSlot {
  MemBlock* slot = nullptr;
  int limit = 0;
  const char* tag = nullptr;
};
// False when index is not below size or the bank is neither M nor S.
bool GetStrBankSlot(int bank, int index, int size, StrBankSlot* out);

// Packs count strings into limit bytes of area; returns how many were packed.
int PackStrings(uint8_t* area, const MemBlock* slots, int count, int limit);
// Frees count slots and re-creates them from area under tag; slots not in the area stay empty.
void UnpackStrings(const uint8_t* area, MemBlock* slots, int count, int limit, const char* tag);
// The texts of one side's objects (0 front, 1 back) packed into, or re-created from, a save area
// of limit bytes in the same format.
void PackObjTexts(int side, uint8_t* area, int limit);
void UnpackObjTexts(int side, const uint8_t* area, int limit);
// Strings in area, at most max. A string whose NUL is the area's last byte, or which runs past
// it, does not count; trailing zeros count as empty strings.
int ScanPackedStrings(const uint8_t* area, int limit, int max);
// ScanPackedStrings over a packed M or S area with the bank's size.
int CountPackedStrings(int bank, const uint8_t* area);
// The index-th string of a packed M or S area, or null.
const char* FindPackedString(int bank, const uint8_t* area, int index);
// Puts the live M or S string into a packed area in place of the packed one, moving the strings
// after it. A longer string that would push stored strings off the end is refused and reported.
void ReplacePackedString(uint8_t* area, int index, int bank);

// Debug checks: the total of a bank's strings reaching the pack limit; a packed area holding
// fewer strings than its bank.
void CheckStrBankTotal(int bank);
void CheckPackedStrArea(const uint8_t* area, int bank);

// Reports (debug mode, counted with the other variable reports).
void ReportBadStrBank();
void ReportStrVarBadIndex(int index, int bank);
void ReportStrVarOverflow(int bank, int limit, int value);
void ReportStrVarSetError(int bank);

}  // namespace sf
