#include "shell/key_input.h"

#include <cstdint>

#include "base/clocks.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/window.h"
#include "shell/presentation.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"

namespace sf {
namespace {

// The letter keys of "#X_Z_KEY_MOD=": the first decides, the second cancels; 0 for none.
struct ZxKeys {
  int first = 0;
  int second = 0;
};

ZxKeys ChooseZxKeys(int xZKeyMod) {
  if (xZKeyMod == 0) return {'X', 'Z'};
  if (xZKeyMod == 1) return {'Z', 'X'};
  return {};
}

// A synthetic hold keeps a click that went down and up between two updates down for at least
// 50 ms or 21 updates, so every reader sees its press and release. Returns whether the button
// counts as down; a button without a hold follows the mouse itself.
bool StepSyntheticHold(MouseButtonRecord& button, bool physicallyDown) {
  const int start = button.syntheticHold;
  if (start == 0) return physicallyDown;
  bool down = true;
  if (button.syntheticHold >= 4) --button.syntheticHold;
  if (button.syntheticHold == 3) {
    button.holdStart = static_cast<int>(platform::TimeGetTime());
    button.holdRepeats = 0;
    button.syntheticHold = 2;
  }
  if (button.syntheticHold == 2) {
    const uint32_t since = platform::TimeGetTime() - static_cast<uint32_t>(button.holdStart);
    if (since > 50 || button.holdRepeats > 20) button.syntheticHold = 1;
    ++button.holdRepeats;
  }
  if (start == 1) {
    button.syntheticHold = 0;
    down = false;
  }
  return down;
}

void ClearRecords() {
  if (Input.keyFullResetRequest != 0) {
    for (KeyStateRecord& r : KeyState) {
      r.phase = 0;
      r.held = r.pressedEdge = r.releasedEdge = 0;
      r.heldTime = 0;
      r.pressedLatch = r.releasedLatch = 0;
      r.messageCount = r.clearRequest = 0;
    }
    Input.keyFullResetRequest = 0;
  } else {
    for (KeyStateRecord& r : KeyState) {
      r.held = r.pressedEdge = r.releasedEdge = 0;
      r.heldTime = 0;
      if (r.clearRequest != 0) {
        r.phase = 0;
        r.pressedLatch = r.releasedLatch = 0;
        r.messageCount = r.clearRequest = 0;
      }
    }
  }
  if (Input.clickResetRequest != 0) {
    for (KeyStateRecord& r : KeyState) r.doubleClickLatch = r.clickPhase = 0;
    Input.clickResetRequest = 0;
  }
}

// The 256 keys as the game sees them this frame: the release latches hide Enter, Escape,
// Backspace and the Z/X keys that were down when a click came, and the synthetic holds keep
// quick clicks down.
void ReadKeys(const ZxKeys& zx, bool (&down)[platform::kKeyCount]) {
  for (bool& key : down) key = false;
  if (IsGameWindowFocused() == 0) return;
  for (int vk = 0; vk < platform::kKeyCount; ++vk) down[vk] = platform::IsKeyDown(vk);
  const int latchKeys[5] = {platform::kVkReturn, zx.first, platform::kVkEscape, platform::kVkBack,
                            zx.second};
  for (int i = 0; i < 5; ++i) {
    const int vk = latchKeys[i];
    if (vk == 0) {
      Input.keyReleaseLatches[i] = 1;
      continue;
    }
    if (Input.keyReleaseLatches[i] == 0) {
      if (!down[vk]) Input.keyReleaseLatches[i] = 1;
      down[vk] = false;
    }
  }
  down[platform::kVkLButton] = StepSyntheticHold(MouseButtons[0], down[platform::kVkLButton]);
  down[platform::kVkRButton] = StepSyntheticHold(MouseButtons[1], down[platform::kVkRButton]);
}

// A mouse button holds its logical record only while the cursor is over the picture; elsewhere
// the record is made to wait for a release and forgets the click's messages, so a click beside
// the picture gives neither a press nor a release.
void HoldByButton(int record, bool buttonDown, bool (&held)[kKeyRecordCount]) {
  if (!buttonDown) return;
  if (Input.cursorOutside == 0) {
    held[record] = true;
  } else {
    KeyState[record].phase = 0;
    KeyState[record].messageCount = 0;
  }
}

void HoldLogicalRecords(const ZxKeys& zx, const bool (&down)[platform::kKeyCount],
                        bool (&held)[kKeyRecordCount]) {
  using namespace platform;
  auto any = [&](int a, int b) { return down[a] || (b != 0 && down[b]); };
  held[kKeyUp] = any(kVkUp, kVkNumpad0 + 8);
  held[kKeyDown] = any(kVkDown, kVkNumpad0 + 2);
  held[kKeyLeft] = any(kVkLeft, kVkNumpad0 + 4);
  held[kKeyRight] = any(kVkRight, kVkNumpad0 + 6);
  held[kKeyDecide] = any(kVkReturn, zx.first);
  if (!held[kKeyDecide]) HoldByButton(kKeyDecide, down[kVkLButton], held);
  held[kKeyCancel] = any(kVkEscape, zx.second) || down[kVkBack];
  if (!held[kKeyCancel]) HoldByButton(kKeyCancel, down[kVkRButton], held);
  const bool buttons[2] = {down[kVkLButton], down[kVkRButton]};
  for (int b = 0; b < 2; ++b) {
    held[kKeyLeftButton + b] = buttons[b];
    MouseButtons[b].clickPending = buttons[b] ? 1 : 0;
  }
  Input.leftHeld = buttons[0] ? 1 : 0;
  Input.rightHeld = buttons[1] ? 1 : 0;
  held[kKeySpace] = down[kVkSpace];
  held[kKeyPageUp] = down[kVkPrior];
  held[kKeyPageDown] = down[kVkNext];
  for (int vk = 0; vk < kKeyCount; ++vk) held[kKeyVirtual + vk] = down[vk];
}

bool AtClickPosition(const KeyStateRecord& r) {
  return r.pressX == Input.gameMouseX && r.pressY == Input.gameMouseY;
}

void Press(KeyStateRecord& r, uint32_t now) {
  r.pressedEdge = 1;
  r.pressedLatch = 1;
  r.stamp = static_cast<int32_t>(now);
  r.phase = 2;
}

void StepHeldRecord(KeyStateRecord& r, uint32_t now) {
  if (r.phase == 1) {
    Press(r, now);
  } else if (r.phase == 2) {
    if (now - static_cast<uint32_t>(r.stamp) >= kKeyRepeatDelay) {
      r.stamp = static_cast<int32_t>(now);
      r.phase = 3;
    }
  } else if (r.phase == 3) {
    r.heldTime = static_cast<int32_t>(now - static_cast<uint32_t>(r.stamp));
  }
  if (r.doubleClickLatch != 0) return;
  if (r.clickPhase == 0) {
    r.pressTime = static_cast<int32_t>(now);
    r.pressX = Input.gameMouseX;
    r.pressY = Input.gameMouseY;
    r.clickPhase = 1;
  } else if ((r.clickPhase == 1 && r.messageCount >= 2) || r.clickPhase == 2) {
    if (AtClickPosition(r) && now - static_cast<uint32_t>(r.pressTime) < kDoubleClickTime) {
      r.doubleClickLatch = 1;
    }
    r.clickPhase = 0;
  }
}

void StepReleasedRecord(KeyStateRecord& r, uint32_t now) {
  if (r.phase == 1 && r.messageCount >= 2) {
    // Pressed and released between two updates: the press shows now, the release next time.
    Press(r, now);
    return;
  }
  if (r.phase == 2 || r.phase == 3 || r.messageCount >= 2) {
    r.releasedEdge = 1;
    r.releasedLatch = 1;
  }
  r.phase = 1;
  if (r.doubleClickLatch == 0 && r.clickPhase == 1) r.clickPhase = AtClickPosition(r) ? 2 : 0;
}

}  // namespace

void UpdateKeyInput(int xZKeyMod) {
  MouseButtons[0].eventThisFrame = 0;
  MouseButtons[1].eventThisFrame = 0;
  const ZxKeys zx = ChooseZxKeys(xZKeyMod);
  Input.numLockOn =
      IsGameWindowFocused() != 0 && platform::IsKeyToggled(platform::kVkNumLock) ? 1 : 0;
  if (Input.wheelResetRequest != 0) {
    Wheel = {};
    Input.wheelUpCount = Input.wheelDownCount = 0;
    Input.wheelResetRequest = 0;
  }
  Input.leftHeld = Input.rightHeld = 0;
  ClearRecords();

  bool down[platform::kKeyCount];
  ReadKeys(zx, down);
  bool held[kKeyRecordCount] = {};
  HoldLogicalRecords(zx, down, held);

  const uint32_t now = static_cast<uint32_t>(WaitClock);
  for (int i = 0; i < kKeyRecordCount; ++i) {
    KeyStateRecord& r = KeyState[i];
    if (held[i]) {
      r.held = 1;
      StepHeldRecord(r, now);
    } else {
      StepReleasedRecord(r, now);
    }
    r.messageCount = 0;
  }
}

void OnKeyMessage(int vk, int xZKeyMod) {
  if (vk < 0 || vk >= platform::kKeyCount) return;
  auto count = [](int record) {
    if (KeyState[record].messageCount < 255) ++KeyState[record].messageCount;
  };
  count(kKeyVirtual + vk);
  const ZxKeys zx = ChooseZxKeys(xZKeyMod);
  using namespace platform;
  if (vk == kVkUp || vk == kVkNumpad0 + 8) count(kKeyUp);
  if (vk == kVkDown || vk == kVkNumpad0 + 2) count(kKeyDown);
  if (vk == kVkLeft || vk == kVkNumpad0 + 4) count(kKeyLeft);
  if (vk == kVkRight || vk == kVkNumpad0 + 6) count(kKeyRight);
  if (vk == kVkReturn || (zx.first != 0 && vk == zx.first)) count(kKeyDecide);
  if (vk == kVkEscape || vk == kVkBack || (zx.second != 0 && vk == zx.second)) count(kKeyCancel);
  if (vk == kVkLButton) {
    count(kKeyDecide);
    count(kKeyLeftButton);
  }
  if (vk == kVkRButton) {
    count(kKeyCancel);
    count(kKeyRightButton);
  }
  if (vk == kVkSpace) count(kKeySpace);
  if (vk == kVkPrior) count(kKeyPageUp);
  if (vk == kVkNext) count(kKeyPageDown);
}

int SetMousePos(int x, int y) {
  Input.gameMouseX = x;
  Input.gameMouseY = y;
  const int width = Display.screenWidth > 0 ? Display.screenWidth : 1;
  const int height = Display.screenHeight > 0 ? Display.screenHeight : 1;
  const int clientX =
      static_cast<int>(int64_t{x} * Presentation.pictureWidth / width) + Presentation.pictureLeft;
  const int clientY =
      static_cast<int>(int64_t{y} * Presentation.pictureHeight / height) + Presentation.pictureTop;
  return platform::SetCursorPosition(clientX, clientY) ? 0 : 1;
}

void ShowSystemCursor(int show) {
  Input.systemCursorShown = show;
  if (show != 0) {
    while (platform::ShowCursor(true) <= 0) {
    }
  } else {
    while (platform::ShowCursor(false) >= 0) {
    }
  }
}

}  // namespace sf
