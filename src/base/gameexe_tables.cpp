/*
 * The parser returns 1 for any input and stores nothing.
 */
#include "base/gameexe_tables.h"

#include "base/gameexe_config.h"
#include "base/gameexe_reader.h"

namespace sf {

int GameexeParseTableKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

}  // namespace sf
