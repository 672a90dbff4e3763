// Configuration keys of what surrounds the text: the 64 message windows ("#WINDOW."), the 64
// window-frame sets ("#WAKU.") and the 8 system-button sets ("#SYSBTN." and the "SYSBTN_"
// switches).
#pragma once

#include "platform/ui.h"

namespace sf {

struct GameexeWindowConfig {};

// Key-family parsers 7, 8 and 9 (contract in gameexe_reader.h).
int GameexeParseMsgWinKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);
int GameexeParseWakuKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                         const char** outPosition);
int GameexeParseSysBtnKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);

}  // namespace sf
