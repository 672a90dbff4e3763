// Configuration keys of the program: window and menu bar, start and menu scenes, special-call
// targets, mouse-action areas, caption and registry name, data folders and packs, saves, voices,
// data file names, cursors and the program switches.
#pragma once

#include "platform/ui.h"

namespace sf {

// Numbering of the buttons that message-window frames and system-button sets carry; tables
// indexed by it have kWindowButtonSlots slots, of which 16 to 31 carry no button.
enum WindowButtonId : int {
  kWindowButtonMove = 0,
  kWindowButtonClear = 1,
  kWindowButtonBacklog = 2,
  kWindowButtonBacklogLeft = 3,
  kWindowButtonBacklogRight = 4,
  kWindowButtonExtra0 = 5,  // extra buttons 0 to 7 are 5 to 12
  kWindowButtonReadJump = 13,
  kWindowButtonAutoMode = 14,
  kWindowButtonVoiceReplay = 15,
};
constexpr int kWindowButtonSlots = 32;
constexpr int kWindowButtonExtraCount = 8;

struct GameexeProgramConfig {};

// Key-family parser 1 (contract in gameexe_reader.h).
int GameexeParseProgramKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                            const char** outPosition);

}  // namespace sf
