// The main window's procedure: window messages become the shell's state. Creation runs the
// device and system set-up, destruction the ordered shutdown, closing asks the player, keys and
// mouse buttons are counted for the next input update, and menu commands change the window size,
// the CPU load, the process priority and the sound format.
#pragma once

#include <cstdint>

#include "platform/events.h"

namespace sf {

// The messages the main window handles; parameters are packed as the window system packs them
// (sizes and positions: low word x or width, high word y or height).
enum class WindowMessage {
  kCreate,
  kDestroy,  // lParam kEndRequest: the end request of a second start
  kSize,     // lParam: the client width and height
  kClose,
  kSetCursor,
  kKeyDown,  // wParam: the virtual key
  kKeyUp,
  kCommand,  // wParam: the command id (its high word must be 0), lParam: its value
  kInitMenu,
  kMouseMove,
  kLButtonDown,
  kLButtonUp,
  kRButtonDown,
  kRButtonUp,
  kMouseWheel,     // high word of wParam: the signed wheel delta, 120 per notch
  kDisplayChange,  // the display's mode changed
  kKeyMenu,        // Alt alone or F10: the keyboard's way into the menu bar
};

// The end request that a second start with "/END" posts: both halves 999.
constexpr std::uint32_t kEndRequest = 999u * 65536u + 999u;

void MainWndProc(WindowMessage message, std::uint32_t wParam, std::uint32_t lParam);

// Handles one platform event of the main window as the messages it stands for.
void MainWndProc(const platform::Event& event);

// Queues a message for the message loop, which hands it to MainWndProc after the platform
// events of its turn; the shell posts the end of the process this way.
void PostMainWindowMessage(WindowMessage message, std::uint32_t wParam, std::uint32_t lParam);
// Hands every queued message to MainWndProc, also those posted while doing so.
void DispatchPostedMessages();
// Forgets the queued messages, for a new run of the shell in the same process.
void DiscardPostedMessages();
// Whether the main window's destruction waits among the queued messages.
bool MainWindowDestroyPosted();

// 1 when the main window (which also shows the movies) has the keyboard focus.
int IsGameWindowFocused();

// The mouse-button records, [0] left and [1] right; the input update reads and resets them.
struct MouseButtonRecord {
  int eventThisFrame = 0;  // 0 none, 1 a button-down came, 2 a button-up came
  int syntheticHold = 0;   // 4 when the button went down and up between two input updates
  int holdStart = 0;       // when the synthetic hold began holding, and the updates since
  int holdRepeats = 0;
  int clickPending = 0;  // from a button-down until its button-up
  int pressX = 0;        // the game position at the button-down
  int pressY = 0;
  int releaseX = 0;  // the game position at the button-up of a pending click
  int releaseY = 0;
};
extern MouseButtonRecord MouseButtons[2];

// The wheel record; the messages of each direction are counted in the shell's globals, which the
// frame driver clears after each frame, and the input update clears the direction.
struct WheelRecord {
  int upSteps = 0;  // notches of the last message of that direction
  int downSteps = 0;
  int direction = 0;  // 0 none, -1 up, 1 down; set only while 0
  int position = 0;   // -10 to 10: up subtracts 1, down adds 1
};
extern WheelRecord Wheel;

constexpr int kWheelPositionLimit = 10;
constexpr int kSyntheticHoldStart = 4;

// ---- The main menu ----

// Command ids of the main menu.
constexpr int kCmdChangeFont = 10077;
constexpr int kCmdCpuLoadFirst = 10080;  // + level 0 to 12
constexpr int kCmdPriorityHigh = 10093;
constexpr int kCmdPriorityShared = 10094;
constexpr int kCmdSoundFormatFirst = 10107;  // to 10122
constexpr int kCmdSoundFormatLast = 10122;
constexpr int kCmdRestart = 10041;  // taken by the debugger's menu handler
constexpr int kCmdFullScreen = 10128;
constexpr int kCmdWindowStandard = 10123;
constexpr int kCmdWindow50 = 10126;
constexpr int kCmdWindow75 = 10127;
constexpr int kCmdWindow150 = 10124;
constexpr int kCmdWindow200 = 10125;
constexpr int kCmdWindowScreenSize = 10129;

// The sound output format code of a sound-format command; 0 for any other id.
int SoundFormatOfCommand(int id);

void OnMainMenuCommand(std::uint32_t wParam, std::uint32_t lParam);

// What the menu shows for the items this window sets: the caption and the check mark. The menu
// bar draws from it; an item never set keeps an empty text, which the menu bar replaces with
// its own caption.
constexpr int kMenuTextSize = 1024;
struct MainMenuItem {
  int id = 0;
  char text[kMenuTextSize] = {};
  int checked = 0;
};
// The item of the id, or null when the menu has none.
const MainMenuItem* FindMainMenuItem(int id);

// Sets the item's text (a null text keeps the present one) and checks it when value equals
// current.
void SetMenuItemTextCheck(const char* text, int id, int value, int current);

// Shows the items' texts and check marks in the menu bar.
void ShowMainMenuItems();

// Writes the window-size captions with the sizes of this screen and sets every check mark.
// Nothing without a menu. The menu bar is drawn from the items each frame, so no redraw is asked.
void UpdateMainMenuTexts();

}  // namespace sf
