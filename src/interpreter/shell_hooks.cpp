/*
 * Holds the shell's hook table, zeroed so an entry starts empty.
 */
#include "interpreter/shell_hooks.h"

namespace sf {

InterpreterShellHooks InterpreterShell = {};

void RequestKeyResetFromInterpreter() {
  if (InterpreterShell.requestKeyReset != nullptr) InterpreterShell.requestKeyReset();
}

}  // namespace sf
