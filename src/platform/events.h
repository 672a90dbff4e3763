// Events of the main window: close, focus, size, keys, mouse and the menu bar.
#pragma once

#include <cstdint>

namespace sf::platform {

enum class EventType {
  kNone,
  kClose,        // the player asks to close the window (or the process was asked to end)
  kFocusGained,  // the main window took the keyboard focus
  kFocusLost,
  kSize,  // the client area is now x by y pixels
  kMinimised,
  kRestored,
  kKeyDown,  // key: virtual-key code; sidedKey: see below; repeat: set for auto-repeat
  kKeyUp,
  kMouseMove,   // x, y: the cursor in client coordinates
  kButtonDown,  // button, and the cursor at x, y
  kButtonUp,
  kWheel,          // wheelDelta: 120 per notch, positive when turned away from the player
  kDisplayChange,  // the display's mode changed (the window's own request or from outside)
  kInitMenu,       // the player opened the menu bar, before any of its popups shows
  kMenuCommand,    // command: the id of the menu bar's item the player chose
  kToolHostClose,  // the player asks to close the debug window host (never the game's close)
};

enum class MouseButton { kLeft, kRight, kMiddle };

struct Event {
  EventType type = EventType::kNone;
  int key = 0;
  // The left or right key's code for Shift, Control and Alt (key then holds kVkShift,
  // kVkControl or kVkMenu, as programs see it); otherwise equal to key.
  int sidedKey = 0;
  bool repeat = false;
  MouseButton button = MouseButton::kLeft;
  int x = 0;
  int y = 0;
  int wheelDelta = 0;
  int command = 0;

  friend bool operator==(const Event&, const Event&) = default;
};

// A key event for virtual key vk; a sided Shift, Control or Alt code gives the generic code in
// key, and a generic one counts as the left key.
Event KeyEvent(bool down, int vk, bool repeat = false);

// Gathers what happened since the last call. The frame loop calls it once per frame before
// draining PollEvent; each call is one "poll" for the headless scripts.
void PumpEvents();

// Waits up to ms milliseconds, less when an event of the window arrives first, so that a frame
// loop that yields between frames still answers input at once. On the virtual clock it advances
// the clock by ms, as Sleep does.
void WaitForEvents(uint32_t ms);

// Takes the next gathered event; false when none is left. Key, button and move events also
// update the state that input.h reports.
bool PollEvent(Event* event);

}  // namespace sf::platform
