// The messages of the debug windows and modal debug dialogs. They lie below the debugger because
// the debug command module's dialogs, which the debugger runs for it, hear them too.
#pragma once

#include <cstdint>
#include <string>

#include "base/window_snap.h"
#include "platform/ui.h"

namespace sf {

// What the player did to a debug window or dialog, as its procedure hears it.
enum class DebugWindowMsg {
  kInitDialog,
  kClose,
  kSize,     // width, height: the new client size
  kSizing,   // code: the sizing edge (1 to 8); rect: the proposed rectangle, changeable
  kMoving,   // rect: the proposed rectangle, changeable
  kCommand,  // control, code: a DebugCommandCode
  kNotify,   // control, code: a DebugNotifyCode; row, oldState, newState, key
  kHScroll,  // control, code: the scroll code, position
  kVScroll,
  kDropFile,  // control, text: the path
  kKey,       // control, key, down, repeat: a key on a control that hears keys
  kWheel,     // control, delta
  kMouse,     // control, code: platform::ImageMouse, x, y: the mouse on an image control
  kTick,      // once per frame of a modal dialog: elapsed ms in position
  kMenu,      // code: the item of the window's own menu
};
enum DebugCommandCode : int {
  kBnClicked = 0,
  kEnChange = 0x300,
  kEnKillFocus = 0x200,
  kLbnSelChange = 1,
  kLbnDblClk = 2,
};
enum DebugNotifyCode : int {
  kNmClick = -2,
  kNmDblClk = -3,
  kNmRClick = -5,
  kLvnItemChanged = -101,
  kLvnKeyDown = -155,
  kTcnSelChange = -551,
};
struct DebugWindowEvent {
  DebugWindowMsg message = DebugWindowMsg::kInitDialog;
  int control = 0;
  int code = 0;
  int row = -1;
  std::uint32_t oldState = 0;
  std::uint32_t newState = 0;
  int key = 0;
  bool down = true;
  bool repeat = false;
  int position = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int delta = 0;
  std::string text;
  bool textLost = false;  // kDropFile: a path that Shift-JIS cannot hold
  WinRect* rect = nullptr;
};

// A modal debug dialog's procedure: it hears kInitDialog first, ends the dialog with
// platform::EndDialog and returns 0 for what it leaves to the default handling. A dialog the
// player closed hears kClose last, its controls as they were left.
using DebugDialogProc = int (*)(platform::DialogSpec& dialog, const DebugWindowEvent& event);

}  // namespace sf
