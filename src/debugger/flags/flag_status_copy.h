// The flag status dialog's working copy of the variables: taken when the dialog opens, read and
// changed by the dialog alone, taken again by UNDO and written back whole when it closes, so the
// live variables change only then.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

struct FlagStatusCopyRecord {
  MemBlock ints[kVarBankLetterCount];  // A to J and Z; H, I and J only while allocated
  int counts[kVarBankLetterCount];     // the ints each block holds
  MemBlock strings[2];                 // M, S: kStrBankSize slots each
  MemBlock names[2];                   // global, local: kNameVarCount slots each
};
extern FlagStatusCopyRecord FlagStatusCopy;

// Allocates the copy with the banks' sizes as they stand and takes the snapshot.
void FlagStatusAllocCopies();
// Makes the copy equal to the live variables.
void FlagStatusSnapshot();
// An element of the copy by bank or view; 0 for what the copy does not hold.
int32_t FlagStatusReadInt(int index, int bank);
// Stores into the copy and answers the value as stored (masked to a view's width).
int32_t FlagStatusWriteInt(int32_t value, int bank, int index);
// The text of M, S or a name (kFlagBankGlobalName, kFlagBankLocalName); null when empty.
const char* FlagStatusGetString(int bank, int index);
// Replaces the slot's text; null or empty empties it.
void FlagStatusSetString(int index, int bank, const char* text);
// Writes the copy back into the live variables and frees it.
void FlagStatusApply();
// Whether an element of H, I or J (or their views) lies beyond the bank's current size.
bool FlagStatusBeyondAllocBank(int bank, int index);

}  // namespace sf
