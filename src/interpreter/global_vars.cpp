#include "interpreter/global_vars.h"

namespace sf {

GlobalVarBlock LiveGlobalVars;

void WriteGlobalSave() {}  // Stand-in: the global save

}  // namespace sf
