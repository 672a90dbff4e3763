#include "interpreter/global_vars.h"

namespace sf {

GlobalVarBlock LiveGlobalVars;

}  // namespace sf
