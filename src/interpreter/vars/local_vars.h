// The local variables' life beside the expressions: their initial values at every game start, the
// name variables, and the copy that a special call sets aside and puts back, into which a menu
// scene may copy values that must survive its return.
#pragma once

#include <cstdint>

#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

// Bank classes; a view has its bank's class. The local class is what a saved game holds; of its
// letters only A to F and S have variables.
enum VarBankClass : int { kClassLocal = 0, kClassGlobal = 1, kClassCallLocal = 2, kClassAlloc = 3 };
VarBankClass VarBankKind(int bank);

// The game's locals while a special call runs: banks A to F, the local names and the result
// register, and the S strings packed. L and K are not in it: calls keep them themselves.
struct LocalVarsSetAside {
  LocalVarArea area;
  uint8_t packedS[kPackedStrLimit];
};
extern LocalVarsSetAside SetAsideLocals;

// Game-system initialisation: A to F, the S strings and the local names from the configured
// initial values; the result register 0.
void InitLocalVars();
// Game-system release: frees the S strings.
void FreeSStrVars();
// Entering and leaving a special call.
void SetAsideLocalVars();
void PutBackLocalVars();

// Names from the configured initial values, each cut to the configured name size.
void InitGlobalNames();
void InitLocalNames();
// Sets name index (0 to 701; others do nothing) to text cut on a character boundary to the
// configured name size; a null text clears the name.
void SetGlobalName(int index, const char* text);
void SetLocalName(LocalVarArea* area, int index, const char* text);

// Copies the live values of variables first to last (either order) of a local bank into the
// set-aside copy, and into the save-point and choice-point images when asked and they exist.
void CCOM_LOCAL_FLAG_COPY(int first, int last, int bank, int bank2, bool toSavePoint,
                          bool toChoicePoint);
// The same for local names.
void CCOM_LOCAL_NAME_COPY(int first, int last, bool toSavePoint, bool toChoicePoint);

}  // namespace sf
