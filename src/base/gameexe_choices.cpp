/*
 * Each of these three key-family parsers ignores its arguments and returns 1, leaving the error
 * flag and the out position unwritten.
 */
#include "base/gameexe_choices.h"

#include "base/gameexe_config.h"
#include "base/gameexe_reader.h"

namespace sf {

int GameexeParseButtonKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

int GameexeParseWipeKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

int GameexeParseChoiceKeys(const char*, platform::MessageBoxOwner, int*, const char**) { return 1; }

}  // namespace sf
