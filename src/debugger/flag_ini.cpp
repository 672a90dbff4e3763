#include "debugger/flag_ini.h"

namespace sf {

void ResetFlagIni() {}
void LoadFlagIni() {}
void FreeFlagIni() {}

}  // namespace sf
