// Configuration keys of what the game starts with: initial values of the integer and string
// banks, the player's initial settings, system texts, save/load dialog sizes, names, the two
// mode icons and the button objects.
#pragma once

#include "platform/ui.h"

namespace sf {

struct GameexeInitConfig {};

// Key-family parser 4: system texts, fonts, names, mode icons and button objects (contract in
// gameexe_reader.h).
int GameexeParseTextKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                         const char** outPosition);
// Key-family parser 6: initial variable values.
int GameexeParseInitValueKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                              const char** outPosition);

}  // namespace sf
