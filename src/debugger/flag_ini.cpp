#include "debugger/flag_ini.h"

namespace sf {

void ResetFlagIni() {}                                // Stand-in: the flag names file
void LoadFlagIni() {}                                 // Stand-in: the flag names file
void FreeFlagIni() {}                                 // Stand-in: the flag names file
const char* FlagWindowTitle(int) { return nullptr; }  // Stand-in: the flag names file

}  // namespace sf
