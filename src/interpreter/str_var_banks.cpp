#include "interpreter/str_var_banks.h"

namespace sf {

// Stand-in: the string banks fill it.
void ReadStrVar(int, MemBlock*, int) {}

}  // namespace sf
