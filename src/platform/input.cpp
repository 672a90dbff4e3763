/*
 * Keeps one table of held keys and lock-key toggles, written by events and read by queries.
 * KeyEvent builds an event carrying both a generic and a sided code, NoteInputEvent folds it into
 * the table, and IsKeyDown and IsKeyToggled look it up there. The table has no lock, so calls that
 * touch it must not overlap between threads. The cursor calls bypass it and go to the active video
 * backend.
 */
#include "platform/input.h"

#include <array>

#include "platform/video_backend.h"

namespace sf::platform {
namespace {

struct KeyTable {
  std::array<bool, kKeyCount> down{};
  std::array<bool, kKeyCount> toggled{};
};

KeyTable keys;

bool ValidKey(int vk) { return vk >= 0 && vk < kKeyCount; }

// The generic code of a sided modifier, or 0.
int GenericOfSided(int vk) {
  switch (vk) {
    case kVkLShift:
    case kVkRShift:
      return kVkShift;
    case kVkLControl:
    case kVkRControl:
      return kVkControl;
    case kVkLMenu:
    case kVkRMenu:
      return kVkMenu;
    default:
      return 0;
  }
}

// The left key of a generic modifier (kVkShift, kVkControl, kVkMenu); the right one follows it.
int LeftOfGeneric(int generic) { return kVkLShift + 2 * (generic - kVkShift); }

int ButtonKey(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return kVkLButton;
    case MouseButton::kRight:
      return kVkRButton;
    case MouseButton::kMiddle:
      return kVkMButton;
  }
  return kVkLButton;
}

void SetKeyDown(const Event& event, bool down) {
  int generic = GenericOfSided(event.sidedKey);
  if (generic != 0) {
    keys.down[event.sidedKey] = down;
    int left = LeftOfGeneric(generic);
    // The generic code stays held until both sides are up: releasing left Shift while right Shift
    // is down leaves kVkShift true. The sided entry must be stored first.
    keys.down[generic] = keys.down[left] || keys.down[left + 1];
    return;
  }
  if (!ValidKey(event.key)) return;
  // Only the first press flips a lock; auto-repeat would otherwise flip it back and forth while
  // the key is held.
  if (down && !event.repeat &&
      (event.key == kVkNumLock || event.key == kVkCapital || event.key == kVkScroll)) {
    keys.toggled[event.key] = !keys.toggled[event.key];
  }
  keys.down[event.key] = down;
}

}  // namespace

Event KeyEvent(bool down, int vk, bool repeat) {
  Event event;
  event.type = down ? EventType::kKeyDown : EventType::kKeyUp;
  event.repeat = repeat;
  int generic = GenericOfSided(vk);
  if (generic != 0) {
    event.key = generic;
    event.sidedKey = vk;
  } else if (vk >= kVkShift && vk <= kVkMenu) {
    event.key = vk;
    // A generic code names no side, so the left one is assumed: kVkControl (0x11) gives 0xA0 + 2 *
    // 1 = 0xA2, kVkLControl.
    event.sidedKey = LeftOfGeneric(vk);
  } else {
    event.key = vk;
    event.sidedKey = vk;
  }
  return event;
}

void NoteInputEvent(const Event& event) {
  switch (event.type) {
    case EventType::kKeyDown:
    case EventType::kKeyUp:
      SetKeyDown(event, event.type == EventType::kKeyDown);
      break;
    case EventType::kButtonDown:
    case EventType::kButtonUp:
      keys.down[ButtonKey(event.button)] = event.type == EventType::kButtonDown;
      break;
    case EventType::kFocusLost:
      // Toggles survive the loss of focus; only held keys are dropped.
      keys.down.fill(false);
      break;
    default:
      break;
  }
}

void NoteKeyTakenElsewhere(const Event& event) {
  // Releases still count, so a key held earlier does not stay down; other presses are ignored,
  // except those of sided modifiers.
  if (event.type == EventType::kKeyUp || GenericOfSided(event.sidedKey) != 0) NoteInputEvent(event);
}

void SetKeyToggled(int vk, bool on) {
  if (ValidKey(vk)) keys.toggled[vk] = on;
}

void ResetInputState() { keys = KeyTable{}; }

bool IsKeyDown(int vk) { return ValidKey(vk) && keys.down[vk]; }

bool IsKeyToggled(int vk) { return ValidKey(vk) && keys.toggled[vk]; }

Point GetCursorPosition() { return ActiveVideo().CursorPosition(); }

bool SetCursorPosition(int x, int y) { return ActiveVideo().WarpCursor(x, y); }

}  // namespace sf::platform
