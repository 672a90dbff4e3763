// Configuration keys of choices and the buttons and backlogs around the message windows:
// window-button cursors, button choices ("#SELBTN."), the backlog window, the voice replay icon,
// the transition effects ("#SEL.", "#SELR."), the choice settings ("#SEL_"), the common
// window-button settings ("#WINDOW_") and the full-screen backlog.
#pragma once

#include <array>
#include <cstdint>

#include "config/gameexe_program.h"
#include "config/gameexe_windows.h"
#include "platform/ui.h"

namespace sf {

constexpr int kSelBtnCount = 32;
constexpr int kWipeEffectCount = 1000;
constexpr int kFsMsgBkDesignCount = 8;
constexpr int kFsMsgBkItemCount = 8;

// One byte per WindowButtonId, all the same.
constexpr std::array<std::uint8_t, kWindowButtonSlots> WindowButtonBytes(std::uint8_t value) {
  std::array<std::uint8_t, kWindowButtonSlots> bytes{};
  bytes.fill(value);
  return bytes;
}

// A look of a button-choice button: pattern, dx, dy, alpha (0 to 255), brightness (-255 to 255).
struct SelBtnState {
  int values[5] = {0, 0, 0, 255, 0};
};

// An animation of a button choice: mode and time in ms.
struct SelBtnAnim {
  int values[2] = {0, kDefaultAnimTime};
};

// One button-choice design ("#SELBTN." n ".").
struct SelBtnConfig {
  char name[kImageNameSize] = {};
  char back[kImageNameSize] = {};
  int errorReported = 0;  // set by no key
  int basePos[2] = {};
  int repPos[2] = {};
  int centering[2] = {};
  int mojiSize[4] = {24, 0, 0, 0};  // size 8 to 64, two spacings, characters per line 0 to 100
  int mojiPosRep[2] = {};
  int mojiPosMod = 0;
  int mojiDefaultCol = 0;  // 0 to 255
  int mojiSelectCol = -1;  // -1 to 255
  int mojiDark = 0;        // 0 to 255
  int mojiShadow = 1;
  int selectCursorNo[3] = {-1, 0, 0};
  int mouseCursorNo = -1;
  int mouseSet = 0;
  SelBtnState states[4];  // normal, selected, pushed, not selectable
  SelBtnAnim anims[3];    // open, select, close
};

// The bound of a transition's corners and deltas, configured or given by a scene: far beyond any
// screen, and the placement's sums and differences of them fit an int.
constexpr int kWipeCoordLimit = 1 << 20;

// One transition effect ("#SEL." n "=" corners, "#SELR." n "=" position and size), 17 ints in
// the order the transition code copies them.
struct WipeEffectEntry {
  int displayNo = 0;
  int effect[6] = {};
  int time = 500;                  // ms, never negative
  int last = 0;                    // -1 to 11 in the corner form
  int form = 1;                    // 0 corners, 1 position and size
  int rect[4] = {0, 0, 640, 480};  // x1, y1, x2, y2; by default the screen's width and height
  int delta[2] = {};               // dx, dy
  int alpha = 255;                 // 1 to 255
};
static_assert(sizeof(WipeEffectEntry) == 17 * sizeof(int));

// The backlog window ("#MSGBK_WINDOW."). Its three area cursors are set by the program keys
// "#MOUSE_CURSOR_MESSAGEBACK_" "MOVE=", "LEFT=" and "RIGHT=".
struct BacklogWindowConfig {
  char name[kImageNameSize] = {};
  int pos[2] = {};
  int size[2] = {120, 80};
  int kagePos[2] = {};  // shadow position
  int leftPos[2] = {};
  int rightPos[2] = {};
  int moveBox[4] = {0, 0, 64, 8};
  int leftBox[4] = {8, 8, 64, 32};
  int rightBox[4] = {8, 72, 64, 32};
  int moveCursor = -1;
  int leftCursor = -1;
  int rightCursor = -1;
};

// The voice replay icon ("#KOEREPLAYICON.").
struct KoeReplayIconConfig {
  char name[kImageNameSize] = {};
  int mouseCursorNo = -1;
  int size[2] = {32, 32};
  int repPos[2] = {};
};

// The common full-screen backlog settings ("#FULLSCREEN_MSGBK_"), brought into range after the
// file is read.
struct FsMsgBkSettings {
  int patMod = 0;
  int patNo = 0;
  int initialMojiSize = 20;
  int minMojiSize = 10;
  int maxMojiSize = 32;
  int initialNameMod = 0;
  int indentNameMojiCnt = 4;  // name indent in characters
  int returnNameMojiCnt = 0;  // return indent in characters
  int togakiTopSpaceMod = 0;  // space above stage directions
  int serifuIndentUse = 1;    // dialogue indent
};

// An item of a full-screen backlog design: image, position and, for the slider button, the other
// end of its travel.
struct FsMsgBkItem {
  char name[kImageNameSize] = {};
  int pos[2] = {};
  int pos2[2] = {};
};

// The items in order: slider base, slider button, close, message up, message down, larger text,
// smaller text, name mode.
struct FsMsgBkConfig {
  int msgAreaWidth = 0;
  int msgAreaX = -1;  // -1 centres the text area
  int backgroundColorMod = 0;
  std::array<int, 5> backgroundAttr = kDefaultWindowAttr;
  int mojiColor = 0;
  int mojiShadow = 255;
  int koeMojiColor = 0;
  int koeMojiShadow = 255;
  int hitKoeMojiColor = -1;
  int hitKoeMojiShadow = 255;
  char koeIcon[kImageNameSize] = {};
  FsMsgBkItem items[kFsMsgBkItemCount];
};

struct GameexeChoiceConfig {
  // "#MOUSE_CURSOR_WINDOWBUTTON_": the mouse cursor over each window button.
  std::array<std::uint8_t, kWindowButtonSlots> windowButtonCursor = WindowButtonBytes(255);
  // "#WINDOW_" use keys: the common use flag of each window button.
  std::array<std::uint8_t, kWindowButtonSlots> windowButtonUse = WindowButtonBytes(1);
  SelBtnConfig selBtn[kSelBtnCount];
  WipeEffectEntry wipe[kWipeEffectCount];
  BacklogWindowConfig backlogWindow;
  KoeReplayIconConfig koeReplayIcon;
  FsMsgBkSettings fsMsgBk;
  FsMsgBkConfig fsMsgBkDesign[kFsMsgBkDesignCount];
  // The choice settings ("#SEL_").
  int selMouseSet = 0;
  int selWindowClose = 1;
  int selWindowClear = 1;
  int selFlushUse = 0;
  int selFlushCnt = 0;  // 0 to 20
  int selWaitUse = 0;
  int selWait = 0;    // ms, 0 to 5000
  int selCursor = 0;  // 0 to 31, or -1
  // The common window settings ("#WINDOW_").
  std::array<int, 5> windowAttr = kDefaultWindowAttr;  // the player's initial window attribute
  int msgBkBackup[2] = {1, 0};  // text is collected for the backlogs; in the second mode
  int boxHitMode = 0;
  int moveMode = 3;
};

// Gives every field above its default; the transition effects cover the screen.
void GameexeResetChoices(int screenWidth, int screenHeight);

// Key-family parser 2: window-button cursors, button choices, backlog window, voice replay icon.
int GameexeParseButtonKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);
// The transition-effect keys of key-family parser 3 ("#SEL.", "#SELR.").
int GameexeParseWipeKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                         const char** outPosition);
// Key-family parser 5: choice settings, common window-button settings, full-screen backlog, and
// the second debug lock ProcessModDebugLock (gameexe_reader.h).
int GameexeParseChoiceKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);

}  // namespace sf
