/*
 * Translates platform events into the main window's messages and carries them out: the event
 * overload of MainWndProc packs the parameters, and the message overload picks the handler.
 * Messages the shell posts wait in a queue and reach the same overload through
 * DispatchPostedMessages, so shutdown after the close question runs from there and not inside the
 * question. Mouse buttons and the wheel leave their results in MouseButtons and Wheel for the
 * input update, and new client sizes go to Display. For the menu, UpdateMainMenuTexts fills one
 * table of captions and check marks, which ShowMainMenuItems copies to the menu bar.
 */
#include "shell/window_proc.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>

#include "audio/sound_system.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_menu.h"
#include "debugger/host/debug_window.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "resources/menus.h"
#include "shell/devices.h"
#include "shell/frame_driver.h"
#include "shell/key_input.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {

MouseButtonRecord MouseButtons[2];
WheelRecord Wheel;

namespace {

struct PostedMessage {
  WindowMessage message;
  std::uint32_t wParam;
  std::uint32_t lParam;
};
// Handled first in, first out. Handlers may add to it while DispatchPostedMessages is emptying it.
std::deque<PostedMessage> postedMessages;

constexpr std::uint32_t LowWord(std::uint32_t value) { return value & 0xFFFF; }
constexpr std::uint32_t HighWord(std::uint32_t value) { return value >> 16; }
// The low value is masked so that a negative one cannot spill into the high word; the shift drops
// the upper half of the high value. 800 x 600 packs to 0x02580320.
constexpr std::uint32_t PackWords(int low, int high) {
  return (static_cast<std::uint32_t>(high) << 16) | (static_cast<std::uint32_t>(low) & 0xFFFF);
}

// The caption of the close question. Shown through the Shift-JIS conversion of the message
// boxes, so it is the Shift-JIS form of the word.
constexpr char kCloseCaption[] = "\x8Am\x94\x46";

void OnSize(std::uint32_t lParam) {
  const int width = static_cast<int>(LowWord(lParam));
  const int height = static_cast<int>(HighWord(lParam));
  // A size with an empty side is ignored, so Display keeps the last usable client size.
  if (width == 0 || height == 0) return;
  // A repeated report of the stored size costs no redraw. The restored event relies on this, as it
  // reports the present size whether or not it changed.
  if (width == Display.clientWidth && height == Display.clientHeight) return;
  TakeClientSize(width, height);
  FrameRenderedFlag = 1;
  RequestWholeRedraw();
}

// The end request of a second start is dropped while a modal box waits for the player.
void OnDestroy(std::uint32_t lParam) {
  // Only the end request can be dropped here, and it is not queued again. The destroy messages
  // OnClose posts carry 0 in lParam and go through even with a box open.
  const bool modalBoxOpen = Input.modalBoxFlags[0] != 0 || Input.modalBoxFlags[1] != 0;
  if (lParam == kEndRequest && modalBoxOpen) return;
  // The last frame drawn is shown before the window goes: a run of one frame shows that frame.
  if (PaintPending()) PaintMainWindow();
  // The pending frame has to be painted before this call, and the quit comes after it. The process
  // result is 1 when the start-up failed, else 0.
  ShutdownApp();
  QuitMessageLoop(AppStart.startFailed != 0 ? 1 : 0);
}

void OnClose() {
  // In debug mode the question is skipped unless the configuration sets gameEndWarning to 1;
  // outside debug mode the player is always asked.
  if (DebugModeFlag != 0 && Gameexe.debug.gameEndWarning != 1) {
    PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
    return;
  }
  BeginModalBox();
  const platform::MessageBoxAnswer answer = platform::ShowMessageBox(
      platform::MessageBoxOwner::kMainWindow, Gameexe.init.texts.gameEndMess, kCloseCaption,
      platform::MessageBoxKind::kYesNo);
  if (answer == platform::MessageBoxAnswer::kYes) {
    // Posted, not handled at once, so that EndModalBox below runs before the shutdown does. Any
    // answer but yes leaves the window open.
    PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
  }
  EndModalBox();
}

// The left button counts on the key records of VK_LBUTTON, the right one on those of
// VK_RBUTTON; the input update turns the counts into edges.
int ButtonKey(int button) { return button == 0 ? platform::kVkLButton : platform::kVkRButton; }

void OnButtonDown(int button) {
  CloseKeyReleaseLatches();
  MouseButtonRecord& record = MouseButtons[button];
  // One press is taken for each input update: after a down or an up in this frame, or during a
  // synthetic hold, further presses are ignored until the input update resets the record.
  if (record.eventThisFrame == 0 && record.syntheticHold == 0) {
    OnKeyMessage(ButtonKey(button), Gameexe.program.xZKeyMod);
    // The position is the one the preceding mouse-move message left in Input, which is why the
    // event overload sends that message before the button's own.
    record.pressX = Input.gameMouseX;
    record.pressY = Input.gameMouseY;
    record.eventThisFrame = 1;
    record.clickPending = 1;
  }
}

void OnButtonUp(int button) {
  MouseButtonRecord& record = MouseButtons[button];
  if (record.eventThisFrame > 1 || record.syntheticHold != 0) return;
  // Down and up within one frame: the input update holds the button for a few frames, so the
  // click is not lost between two frames.
  if (record.eventThisFrame == 1) record.syntheticHold = kSyntheticHoldStart;
  // Set after the test above, which needs the old value. A down and an up before one input update
  // take eventThisFrame from 0 to 1 to 2 and set syntheticHold to 4; an up whose down came in an
  // earlier frame goes from 0 to 2 with no hold.
  record.eventThisFrame = 2;
  // The release position belongs to a press that was recorded; a release without one leaves the
  // old position.
  if (record.clickPending != 0) {
    record.releaseX = Input.gameMouseX;
    record.releaseY = Input.gameMouseY;
    record.clickPending = 0;
  }
  OnKeyMessage(ButtonKey(button), Gameexe.program.xZKeyMod);
}

void OnMouseWheel(std::uint32_t wParam) {
  // The cast through 16 bits brings the sign back: a high word of 0xFF88 becomes -120.
  const int delta = static_cast<std::int16_t>(HighWord(wParam));
  // A turn smaller than one notch still counts as one, and larger ones round down: 40 gives 1, 300
  // gives 2, 360 gives 3.
  const int notches = std::max(std::abs(delta), 120) / 120;
  if (delta > 0) {
    CountWheelNotch(1);
    // The step count is overwritten by each message, not summed, and position moves by 1 however
    // many notches came. One message of 360 sets upSteps to 3 and lowers position by 1.
    Wheel.upSteps = notches;
    // The first direction since the last reset stands; a later turn the other way still changes
    // its own step count and the position.
    if (Wheel.direction == 0) Wheel.direction = -1;
    if (Wheel.position > -kWheelPositionLimit) --Wheel.position;
  } else {
    CountWheelNotch(0);
    Wheel.downSteps = notches;
    if (Wheel.direction == 0) Wheel.direction = 1;
    if (Wheel.position < kWheelPositionLimit) ++Wheel.position;
  }
}

struct SoundFormatItem {
  int id;
  int code;
};
// Read both ways: a chosen command looks up its code, and the check marks compare each code with
// the format in use. The ids cover 10107 to 10122 without a gap but do not follow the order of the
// codes, so a code cannot be worked out from its id.
constexpr SoundFormatItem kSoundFormatItems[] = {
    {10107, 1},       {10109, 2},       {10108, 4},       {10110, 8},
    {10111, 16},      {10113, 32},      {10112, 64},      {10114, 128},
    {10119, 256},     {10121, 512},     {10120, 1024},    {10122, 2048},
    {10115, 1000003}, {10117, 1000002}, {10116, 1000001}, {10118, 1000000},
};

// The mode is the number SetWindowMode takes and Display.windowMode holds. The format must keep
// exactly two %d, the width first and then the height.
struct WindowSizeItem {
  int id;
  int mode;
  const char* format;
};
// Captions are Shift-JIS bytes. A second byte that is also a hex digit letter is written as an
// escape, such as \x45, because a hex escape in C++ takes in every hex digit that follows it.
constexpr WindowSizeItem kWindowSizeItems[] = {
    {kCmdFullScreen, 0, "\x83t\x83\x8B\x83X\x83N\x83\x8A\x81[\x83\x93 ( %d x %d )"},
    {kCmdWindowStandard, 1, "\x95W\x8F\x80\x83\x45\x83\x42\x83\x93\x83h\x83\x45 ( %d x %d )"},
    {kCmdWindow50, 2, "\x82T\x82O\x81\x93 ( %d x %d )"},
    {kCmdWindow75, 3, "\x82V\x82T\x81\x93 ( %d x %d )"},
    {kCmdWindow150, 4, "\x82P\x82T\x82O\x81\x93 ( %d x %d )"},
    {kCmdWindow200, 5, "\x82Q\x82O\x82O\x81\x93 ( %d x %d )"},
    {kCmdWindowScreenSize, 6, "\x83X\x83N\x83\x8A\x81[\x83\x93\x83T\x83\x43\x83Y ( %d x %d )"},
};

// Must equal the number of entries the MenuTable constructor writes, since it fills the array
// without a bounds check. The 2 stands for the two priority commands; with a top CPU load level of
// 12 the sum is 7 + 16 + 2 + 13 = 38.
constexpr int kMenuItemCount = static_cast<int>(std::size(kWindowSizeItems)) +
                               static_cast<int>(std::size(kSoundFormatItems)) + 2 +
                               kCpuLoadLevelMax + 1;

// Holds one entry for each command whose caption or check mark this code sets. Entries are found
// by id, so their order does not matter. Texts start empty and unchecked until UpdateMainMenuTexts
// runs.
struct MenuTable {
  MainMenuItem items[kMenuItemCount];
  MenuTable() {
    int n = 0;
    for (const WindowSizeItem& item : kWindowSizeItems) items[n++].id = item.id;
    for (const SoundFormatItem& item : kSoundFormatItems) items[n++].id = item.id;
    items[n++].id = kCmdPriorityHigh;
    items[n++].id = kCmdPriorityShared;
    for (int level = 0; level <= kCpuLoadLevelMax; ++level) {
      items[n++].id = kCmdCpuLoadFirst + level;
    }
  }
};
MenuTable menuTable;

// The virtual keys of F1 to F12 are consecutive, so F10 is nine after F1.
constexpr int kVkF10 = platform::kVkF1 + 9;
// Alt is down with no other key or button since: its release opens the keyboard menu.
bool altAlone = false;

// A key pressed or let go while Alt is held is a system key, which the key records do not count:
// Alt+Enter's Enter, held until it repeats, is no press of the decide key.
bool SystemKey() { return platform::IsKeyDown(platform::kVkMenu); }

// Searches the table from its start; ids outside it, such as the font command, give null, which
// callers have to test.
MainMenuItem* FindItem(int id) {
  for (MainMenuItem& item : menuTable.items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// The width and height a window-size item names for a screen of width x height.
platform::WindowSize ModeSize(int mode, int width, int height) {
  // Used for the captions only. Modes 0 and 1 fall to the default and show the screen's own size,
  // while mode 6 ignores the arguments and asks for the desktop's size.
  switch (mode) {
    case 2:
      return {width / 2, height / 2};
    case 3:
      // Three quarters as a half plus a quarter, each rounded down: 640 x 480 gives 480 x 360.
      return {width / 4 + width / 2, height / 2 + height / 4};
    case 4:
      return {width + width / 2, height + height / 2};
    case 5:
      return {2 * width, 2 * height};
    case 6:
      return platform::GetDesktopSize();
    default:
      return {width, height};
  }
}

}  // namespace

// Platform events and posted messages both end here, so a message acts the same whichever way it
// came. Messages without a case are ignored.
void MainWndProc(WindowMessage message, std::uint32_t wParam, std::uint32_t lParam) {
  switch (message) {
    case WindowMessage::kCreate:
      InitDevices();
      break;
    case WindowMessage::kDestroy:
      OnDestroy(lParam);
      break;
    case WindowMessage::kSize:
      OnSize(lParam);
      break;
    case WindowMessage::kClose:
      OnClose();
      break;
    case WindowMessage::kSetCursor:
      HandleSetCursor();
      break;
    case WindowMessage::kKeyDown:
    case WindowMessage::kKeyUp:
      OnKeyMessage(static_cast<int>(wParam), Gameexe.program.xZKeyMod);
      break;
    case WindowMessage::kCommand:
      OnMainMenuCommand(wParam, lParam);
      break;
    case WindowMessage::kInitMenu:
      UpdateMainMenuTexts();
      break;
    case WindowMessage::kMouseMove:
      MapMouseToGame();
      break;
    case WindowMessage::kLButtonDown:
      OnButtonDown(0);
      break;
    case WindowMessage::kLButtonUp:
      OnButtonUp(0);
      break;
    case WindowMessage::kRButtonDown:
      OnButtonDown(1);
      break;
    case WindowMessage::kRButtonUp:
      OnButtonUp(1);
      break;
    case WindowMessage::kMouseWheel:
      OnMouseWheel(wParam);
      break;
    case WindowMessage::kDisplayChange:
      // The depth is stored first, so that whatever OnDisplayChange runs finds the new value in
      // Display.
      TakeDisplayDepth(platform::GetCurrentDisplayMode().bitsPerPixel);
      OnDisplayChange();
      break;
    case WindowMessage::kKeyMenu:
      // The scenario may keep the menu bar from the keyboard.
      if (LiveStateBlock.keyboardMenuAllowed != 0) platform::OpenMenuBarByKeyboard();
      break;
  }
}

void MainWndProc(const platform::Event& event) {
  using platform::EventType;
  // One event may become several messages or none. They are handled at once, in order, and do not
  // pass through the queue.
  switch (event.type) {
    case EventType::kClose:
      MainWndProc(WindowMessage::kClose, 0, 0);
      break;
    case EventType::kSize:
      MainWndProc(WindowMessage::kSize, 0, PackWords(event.x, event.y));
      break;
    case EventType::kRestored: {
      // The size is asked of the window itself, not taken from the event.
      const platform::WindowSize size = platform::GetClientSize();
      MainWndProc(WindowMessage::kSize, 0, PackWords(size.width, size.height));
      break;
    }
    case EventType::kKeyDown:
      if (!SystemKey())
        MainWndProc(WindowMessage::kKeyDown, static_cast<std::uint32_t>(event.key), 0);
      // Each fresh key press decides anew whether Alt stands alone, and auto-repeat leaves the
      // flag as it is. Alt then Enter sets it and clears it again, so letting Alt go opens no
      // menu.
      if (!event.repeat) altAlone = event.key == platform::kVkMenu;
      if (event.key == kVkF10 && !event.repeat) MainWndProc(WindowMessage::kKeyMenu, 0, 0);
      break;
    case EventType::kKeyUp:
      if (!SystemKey())
        MainWndProc(WindowMessage::kKeyUp, static_cast<std::uint32_t>(event.key), 0);
      // Tested before the flag is cleared below. Any key's release clears it, so letting go of
      // another key while Alt is held also cancels the menu.
      if (event.key == platform::kVkMenu && altAlone) MainWndProc(WindowMessage::kKeyMenu, 0, 0);
      altAlone = false;
      break;
    case EventType::kMouseMove:
      MainWndProc(WindowMessage::kSetCursor, 0, 0);
      MainWndProc(WindowMessage::kMouseMove, 0, PackWords(event.x, event.y));
      break;
    case EventType::kButtonDown:
    case EventType::kButtonUp: {
      // Cleared before the middle button is sorted out, so a middle click cancels a waiting Alt
      // too, though it sends no message.
      altAlone = false;
      if (event.button == platform::MouseButton::kMiddle) break;
      // The cursor reaches the button's position first, as with every button message.
      MainWndProc(WindowMessage::kMouseMove, 0, PackWords(event.x, event.y));
      const bool left = event.button == platform::MouseButton::kLeft;
      const bool down = event.type == EventType::kButtonDown;
      MainWndProc(left ? (down ? WindowMessage::kLButtonDown : WindowMessage::kLButtonUp)
                       : (down ? WindowMessage::kRButtonDown : WindowMessage::kRButtonUp),
                  0, PackWords(event.x, event.y));
      break;
    }
    case EventType::kWheel:
      // A negative delta survives the packing as a 16-bit value, which OnMouseWheel reads back
      // with its sign.
      MainWndProc(WindowMessage::kMouseWheel, PackWords(0, event.wheelDelta), 0);
      break;
    case EventType::kDisplayChange:
      MainWndProc(WindowMessage::kDisplayChange, 0, 0);
      break;
    case EventType::kInitMenu:
      MainWndProc(WindowMessage::kInitMenu, 0, 0);
      break;
    case EventType::kMenuCommand:
      MainWndProc(WindowMessage::kCommand, static_cast<std::uint32_t>(event.command), 0);
      break;
    case EventType::kToolHostClose:
      // Closing the host hides the debug windows as F9 does.
      if (SystemSave.debugWindowsHidden == 0) ToggleDebugWindowsHidden();
      break;
    default:
      break;
  }
}

void PostMainWindowMessage(WindowMessage message, std::uint32_t wParam, std::uint32_t lParam) {
  postedMessages.push_back({message, wParam, lParam});
}

void DispatchPostedMessages() {
  while (!postedMessages.empty()) {
    // Copied and taken off the queue before it is handled, so a handler may post, dispatch or
    // discard messages without this one running twice. While a destroy message is being handled,
    // MainWindowDestroyPosted no longer counts it.
    const PostedMessage posted = postedMessages.front();
    postedMessages.pop_front();
    MainWndProc(posted.message, posted.wParam, posted.lParam);
  }
}

void DiscardPostedMessages() { postedMessages.clear(); }

bool MainWindowDestroyPosted() {
  // A queued end request counts as well, although OnDestroy may still drop it when a modal box is
  // open.
  for (const PostedMessage& posted : postedMessages) {
    if (posted.message == WindowMessage::kDestroy) return true;
  }
  return false;
}

int IsGameWindowFocused() { return platform::IsMainWindowFocused() ? 1 : 0; }

int SoundFormatOfCommand(int id) {
  for (const SoundFormatItem& item : kSoundFormatItems) {
    if (item.id == id) return item.code;
  }
  return 0;
}

void OnMainMenuCommand(std::uint32_t wParam, std::uint32_t lParam) {
  // The whole value is compared, not just its low word, so an id with anything in its high word
  // matches none of the commands here.
  const int id = static_cast<int>(wParam);
  if (id == kCmdChangeFont) {
    ChangeFontByDialog();
  } else if (id >= kCmdCpuLoadFirst && id <= kCmdCpuLoadFirst + kCpuLoadLevelMax) {
    // The level is the distance from the first id: 10085 chooses level 5. This range is tested
    // before the priority commands, which start at 10093, so a top level above 12 would swallow
    // them.
    ChooseCpuLoadLevel(id - kCmdCpuLoadFirst);
  } else if (id == kCmdPriorityHigh) {
    ChooseProcessPriority(1);
  } else if (id == kCmdPriorityShared) {
    ChooseProcessPriority(0);
  } else if (id >= kCmdSoundFormatFirst && id <= kCmdSoundFormatLast) {
    SetSoundOutputFormat(SoundFormatOfCommand(id));
  } else {
    for (const WindowSizeItem& item : kWindowSizeItems) {
      if (item.id == id) {
        // Only requests the mode, which is applied at the next frame. The 1 lets full screen
        // change the display mode.
        SetWindowMode(item.mode, 1);
        return;
      }
    }
    // Ids not claimed above, the restart command among them, go to the debugger with their value.
    HandleDebugMenuCommand(id, lParam);
  }
}

const MainMenuItem* FindMainMenuItem(int id) { return FindItem(id); }

void ShowMainMenuItems() {
  if (platform::CurrentMenuBar().empty()) return;
  // Changes are made on a local copy, which reaches the window only through SetMenuBar at the end.
  platform::Menu bar = platform::CurrentMenuBar();
  for (const MainMenuItem& item : menuTable.items) {
    platform::MenuItem* shown = FindMenuItemById(bar, item.id);
    // A menu need not hold every command of the table; absent ones are skipped.
    if (shown == nullptr) continue;
    if (item.text[0] != '\0') shown->captionSjis = item.text;
    shown->checked = item.checked != 0;
  }
  platform::SetMenuBar(bar);
}

void SetMenuItemTextCheck(const char* text, int id, int value, int current) {
  MainMenuItem* item = FindItem(id);
  if (item == nullptr) return;
  if (text != nullptr) StrCopy(item->text, text, kMenuTextSize);
  // Called for each item of a group with the same current value, this checks the matching item and
  // clears the others.
  item->checked = value == current ? 1 : 0;
}

void UpdateMainMenuTexts() {
  if (AppStart.mainMenuId == 0) return;
  const int width = Display.screenWidth;
  const int height = Display.screenHeight;
  char text[kMenuTextSize];
  for (const WindowSizeItem& item : kWindowSizeItems) {
    const platform::WindowSize size = ModeSize(item.mode, width, height);
    FormatString(text, item.format, size.width, size.height);
    // The table holds modes 0 to 6, so no size is checked while windowMode is -1 or 7 (minimised).
    SetMenuItemTextCheck(text, item.id, item.mode, Display.windowMode);
  }
  for (const SoundFormatItem& item : kSoundFormatItems) {
    SetMenuItemTextCheck(nullptr, item.id, item.code, SoundOutputFormat);
  }
  // The values 0 and 1 must stay those that OnMainMenuCommand passes to ChooseProcessPriority, or
  // the mark would land on the wrong item.
  SetMenuItemTextCheck(nullptr, kCmdPriorityShared, 0, FramePacing.processPriority);
  SetMenuItemTextCheck(nullptr, kCmdPriorityHigh, 1, FramePacing.processPriority);
  for (int level = 0; level <= kCpuLoadLevelMax; ++level) {
    SetMenuItemTextCheck(nullptr, kCmdCpuLoadFirst + level, level, FramePacing.cpuLoadLevel);
  }
  // Comes after all the table updates, since the bar takes its captions and marks from the table
  // at this point.
  ShowMainMenuItems();
  UpdateDebugMenuChecks();
}

}  // namespace sf
