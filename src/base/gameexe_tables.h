// Configuration keys of the numbered tables: colours, system commands, mask and plug-in files,
// serial PDT buffers, objects and display presets, background characters, music tracks, system
// sounds, PCM volume groups, shakes and character names.
#pragma once

#include "platform/ui.h"

namespace sf {

struct GameexeTableConfig {};

// Key-family parser 3 without its transition-effect keys (contract in gameexe_reader.h).
int GameexeParseTableKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                          const char** outPosition);

}  // namespace sf
