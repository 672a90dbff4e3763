// Configuration keys of what surrounds the text: the 64 message windows ("#WINDOW."), the 64
// window-frame sets ("#WAKU.") and the 8 system-button sets ("#SYSBTN." and the "SYSBTN_"
// switches).
#pragma once

#include <array>
#include <cstdint>

#include "config/gameexe_program.h"
#include "platform/ui.h"

namespace sf {

constexpr int kMsgWinCount = 64;
constexpr int kWakuSetCount = 64;
constexpr int kWakuFrameCount = 8;
constexpr int kWakuSetTypeCount = 6;  // frame-set types 0 to 5
constexpr int kSysBtnSetCount = 8;
// Image names of the configuration: NUL-terminated, cut on a character boundary.
constexpr int kImageNameSize = 36;
// The images of the named buttons, in the order of their keys: move, clear, backlog, backlog
// left, backlog right, read-jump off, read-jump on, auto mode off, auto mode on, voice replay.
constexpr int kButtonImageCount = 10;
// The keys of the named button images of a system-button set and of a window frame.
constexpr const char* kButtonImageKeys[kButtonImageCount] = {
    "MOVE_BTN",         "CLEAR_BTN",       "MSGBK_BTN",        "MSGBKLEFT_BTN",   "MSGBKRIGHT_BTN",
    "READJUMP_OFF_BTN", "READJUMP_ON_BTN", "AUTOMODE_OFF_BTN", "AUTOMODE_ON_BTN", "KOEPLAY_BTN"};
constexpr int kExtraButtonImageCount = 8;  // images per extra button
// The common window attribute (red, green, blue, alpha, mode) that "#WINDOW_" "ATTR=" replaces;
// message windows and full-screen backlog designs start from it as well.
constexpr std::array<int, 5> kDefaultWindowAttr = {100, 100, 160, 200, 0};

// Open and close animations take 0 to 10000 ms; any other time is the default.
constexpr int kDefaultAnimTime = 500;
constexpr int GameexeAnimTime(int ms) { return ms >= 0 && ms <= 10000 ? ms : kDefaultAnimTime; }

// The bounds of a window's character size and spacing, counts and margins, configured or loaded:
// the layout sums and multiplies them in int.
constexpr int kMsgWinMinMojiSize = 8;
constexpr int kMsgWinMaxMojiSize = 256;
constexpr int kMsgWinMaxMojiCnt = 1024;
constexpr int kMsgWinMaxMojiPos = 4096;

// A face slot of a message window (5 values of "FACE." m "=").
struct MsgWinFace {
  int values[5] = {0, 0, 0, 0, 1};
};

// The configuration of one message window ("#WINDOW." n "."), defaults for a 640 x 480 screen.
struct MsgWinSettings {
  int configured = 0;              // 1 once any key of the window was seen
  int mojiSize = 24;               // 30 on screens of at least 800 x 600
  int mojiRep[2] = {0, 0};         // character spacing x, y
  int mojiCnt[2] = {24, 4};        // characters per line, lines; at least 1
  int mojiMin[2] = {1, 1};         // minimum x, y; at least 1
  int mojiPos[4] = {};             // text margins; at least 0
  int colorIndices[2] = {0, 255};  // set by no key
  int keyCurMod = 0;               // key-wait cursor: mode ":" x,y
  int keyCurPos[2] = {};
  int rCommandMod = 0;
  int nameMod = 0;
  int nameReturn = 0;
  int nameCentering = 0;
  int namePos[2] = {};
  int nameMojiSize = 24;
  int nameMojiRep = 0;
  int nameMojiMin = 1;      // at least 1
  int nameMojiPos[2] = {};  // at least 0
  int nameWakuDir = 0;
  int nameWakuSetNo = -1;  // a frame set, or -1
  int openAnmMod = 0;
  int openAnmTime = kDefaultAnimTime;
  int closeAnmMod = 0;
  int closeAnmTime = kDefaultAnimTime;
  int wakuSetNo = kWakuSetCount - 1;  // a frame set, or -1
  int wakuNo = 0;                     // frame in the set
  int wakuMod = 0;
  int novelBack[4] = {0, 0, 639, 479};  // the whole screen
  int attrMod = 0;
  std::array<int, 5> attr = kDefaultWindowAttr;
  int pos[2] = {8, 8};
  int anchor[2] = {0, 1};  // x from the right, y from the bottom; set by the mode of "POS="
  std::uint8_t buttonUse[kWindowButtonSlots] = {};  // by WindowButtonId
  int msgBkBackup = 1;                              // the window's text goes to the backlog
  int messageMod = 0;
  int selComUse = 1;  // choices may open in this window
  int selComSetPos[4] = {0, 0, 16, 16};
  int selComMojiPos = 0;
  int selComCursorSelect = -1;
  int selComCursorNo = -1;
  int selComMojiDark = 64;  // 0 to 255
  int selComMouseSet = -1;
  int lubySize = 0;   // ruby size: 0 off, else at least 8
  int indentUse = 1;  // the three switches are kept as 0 or 1
  int mojiShadow = 1;
  int kinsokuUse = 1;
  int msgBkMojiColor[2] = {-1, -1};
  MsgWinFace face[8];
};

// A button's box in a frame or system-button set: mode (a selector in frames, the use flag in
// system-button sets) and four values.
struct ButtonBox {
  int mode = 0;
  int rect[4] = {};
};

// A button's place: mode (in frames; the use flag in system-button sets), x, y, and the size
// that loading the button images fills in.
struct ButtonPlace {
  int mode = 0;
  int pos[2] = {};
  int size[2] = {};
};

// The buttons of a frame or system-button set, by WindowButtonId.
struct WindowButtonSet {
  std::array<ButtonBox, kWindowButtonSlots> boxes;
  std::array<ButtonPlace, kWindowButtonSlots> places;
  char images[kButtonImageCount][kImageNameSize] = {};
  char extraImages[kWindowButtonExtraCount][kExtraButtonImageCount][kImageNameSize] = {};
};

// Boxes of slot i start at {0, 8i, 8i, 0, 0}; places at the given mode and 0 elsewhere.
constexpr WindowButtonSet DefaultWindowButtons(int placeMode) {
  WindowButtonSet buttons;
  for (int i = 0; i < kWindowButtonSlots; ++i) {
    buttons.boxes[i] = {0, {8 * i, 8 * i, 0, 0}};
    buttons.places[i].mode = placeMode;
  }
  return buttons;
}

// One frame of a frame set ("#WAKU." s "." f ".").
struct WakuConfig {
  char name[kImageNameSize] = {};
  char back[kImageNameSize] = {};
  char btn[kImageNameSize] = {};
  int area[4] = {};  // "AREA=" a,b,c,d is kept as c, d, a, b
  WindowButtonSet buttons = DefaultWindowButtons(-1);
  int repMojiPos[2] = {};
  int koeReplayIconPos[3] = {};  // mode, x, y
};

// One system-button set ("#SYSBTN." s ".").
struct SysBtnSetConfig {
  char name[kImageNameSize] = {};
  char btn[kImageNameSize] = {};
  int pos[3] = {1, 0, 0};            // mode, x, y
  int hideParam[3] = {200, 200, 0};  // "HIDE_PARAM=": its first three values
  std::uint8_t hideAlpha = 0;        // and its fourth, kept as a byte
  WindowButtonSet buttons = DefaultWindowButtons(0);
};

// The default caption of the system buttons' hiding switch, "システムボタンを自動的に隠す。".
constexpr std::array<char, 255> DefaultSysBtnHideStr() {
  constexpr char kText[] =
      "\x83V\x83X\x83"
      "e\x83\x80\x83{\x83^\x83\x93\x82\xF0\x8E\xA9\x93\xAE\x93I\x82\xC9\x89"
      "B\x82\xB7\x81"
      "B";
  std::array<char, 255> text{};
  for (size_t i = 0; i < sizeof kText; ++i) text[i] = kText[i];
  return text;
}

struct GameexeWindowConfig {
  MsgWinSettings msgWin[kMsgWinCount];
  WakuConfig waku[kWakuSetCount][kWakuFrameCount];
  int wakuType[kWakuSetCount] = {};  // "#WAKU." s ".TYPE=": 0 to 5
  SysBtnSetConfig sysBtn[kSysBtnSetCount];
  int sysBtnPatMod = 0;   // "SYSBTN_PAT_MOD="
  int sysBtnPatNo = 0;    // "SYSBTN_PAT_NO="
  int sysBtnHideUse = 0;  // "SYSBTN_HIDE_USE=": automatic hiding
  // "SYSBTN_HIDE_STR=": the caption of the hiding switch.
  std::array<char, 255> sysBtnHideStr = DefaultSysBtnHideStr();
};

// Gives every field above its default; the screen size decides the message windows' character
// size and novel-mode back area.
void GameexeResetWindows(int screenWidth, int screenHeight);

// Matches a window-button key at position: a named button ("MOVE", "CLEAR", "MSGBK",
// "MSGBKLEFT", "MSGBKRIGHT", "READJUMP", "AUTOMODE", "KOEPLAY") or, with extras, "EXBTN_" m
// (m 0 to 7), followed by suffix. 0 with *button (a WindowButtonId) and *end behind the suffix;
// 1 otherwise.
int GameexeMatchButtonKey(const char* position, const char* suffix, bool extras, int* button,
                          const char** end);

// Key-family parsers 7, 8 and 9 (contract in gameexe_reader.h).
int GameexeParseMsgWinKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);
int GameexeParseWakuKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                         const char** outPosition);
int GameexeParseSysBtnKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition);

}  // namespace sf
