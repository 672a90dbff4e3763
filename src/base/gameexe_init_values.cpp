/*
 * Both key-family parsers return 1 whatever the position holds, and write nothing through their
 * pointers.
 */
#include "base/gameexe_init_values.h"

#include "base/gameexe_config.h"
#include "base/gameexe_reader.h"

namespace sf {

int GameexeParseTextKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

int GameexeParseInitValueKeys(const char*, platform::MessageBoxOwner, int*, const char**) {
  return 1;
}

}  // namespace sf
