// Configuration keys of choices and the buttons and backlogs around the message windows:
// window-button cursors, button choices ("#SELBTN."), the backlog window, the voice replay icon,
// the transition effects ("#SEL.", "#SELR."), the choice settings ("#SEL_"), the common
// window-button settings ("#WINDOW_") and the full-screen backlog.
#pragma once

#include "platform/ui.h"

namespace sf {

// The backlog window ("#MSGBK_WINDOW."). Its three area cursors are set by the program keys
// "#MOUSE_CURSOR_MESSAGEBACK_" "MOVE=", "LEFT=" and "RIGHT=".
struct BacklogWindowConfig {
  int moveCursor = -1;
  int leftCursor = -1;
  int rightCursor = -1;
};

struct GameexeChoiceConfig {
  BacklogWindowConfig backlogWindow;
};

// Key-family parser 2: window-button cursors, button choices, backlog window, voice replay icon.
int GameexeParseButtonKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);
// The transition-effect keys of key-family parser 3 ("#SEL.", "#SELR.").
int GameexeParseWipeKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                         const char** outPosition);
// Key-family parser 5: choice settings, common window-button settings, full-screen backlog.
int GameexeParseChoiceKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);

}  // namespace sf
