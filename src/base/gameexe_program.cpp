/*
 * The parser returns 1 without reading the position or setting outputs.
 */
#include "base/gameexe_program.h"

#include "base/gameexe_config.h"
#include "base/gameexe_reader.h"

namespace sf {

int GameexeParseProgramKeys(const char*, platform::MessageBoxOwner, int*, const char**) {
  return 1;
}

}  // namespace sf
