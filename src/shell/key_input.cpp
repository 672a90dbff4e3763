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

// The 256 keys as the game sees them this frame: the release latches hide Enter, Escape,
// Backspace and the Z/X keys that were down when a click came, and the synthetic holds keep
// quick clicks down.
void ReadKeys(const ZxKeys& zx, bool (&down)[platform::kKeyCount]) {
  for (bool& key : down) key = false;
  if (IsGameWindowFocused() == 0) return;
  for (int vk = 0; vk < platform::kKeyCount; ++vk) down[vk] = platform::IsKeyDown(vk);
  const int latchKeys[5] = {platform::kVkReturn, zx.first, platform::kVkEscape, platform::kVkBack,
                            zx.second};
  ApplyKeyReleaseLatches(latchKeys, down);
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
    WaitForKeyRelease(record);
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
  TakeMouseButtonsHeld(buttons[0] ? 1 : 0, buttons[1] ? 1 : 0);
  held[kKeySpace] = down[kVkSpace];
  held[kKeyPageUp] = down[kVkPrior];
  held[kKeyPageDown] = down[kVkNext];
  for (int vk = 0; vk < kKeyCount; ++vk) held[kKeyVirtual + vk] = down[vk];
}

}  // namespace

void UpdateKeyInput(int xZKeyMod) {
  MouseButtons[0].eventThisFrame = 0;
  MouseButtons[1].eventThisFrame = 0;
  const ZxKeys zx = ChooseZxKeys(xZKeyMod);
  const int numLockOn =
      IsGameWindowFocused() != 0 && platform::IsKeyToggled(platform::kVkNumLock) ? 1 : 0;
  if (BeginKeyUpdate(numLockOn) != 0) Wheel = {};

  bool down[platform::kKeyCount];
  ReadKeys(zx, down);
  bool held[kKeyRecordCount] = {};
  HoldLogicalRecords(zx, down, held);

  StepKeyRecords(held, static_cast<uint32_t>(WaitClock));
}

void OnKeyMessage(int vk, int xZKeyMod) {
  if (vk < 0 || vk >= platform::kKeyCount) return;
  CountKeyMessage(kKeyVirtual + vk);
  const ZxKeys zx = ChooseZxKeys(xZKeyMod);
  using namespace platform;
  if (vk == kVkUp || vk == kVkNumpad0 + 8) CountKeyMessage(kKeyUp);
  if (vk == kVkDown || vk == kVkNumpad0 + 2) CountKeyMessage(kKeyDown);
  if (vk == kVkLeft || vk == kVkNumpad0 + 4) CountKeyMessage(kKeyLeft);
  if (vk == kVkRight || vk == kVkNumpad0 + 6) CountKeyMessage(kKeyRight);
  if (vk == kVkReturn || (zx.first != 0 && vk == zx.first)) CountKeyMessage(kKeyDecide);
  if (vk == kVkEscape || vk == kVkBack || (zx.second != 0 && vk == zx.second))
    CountKeyMessage(kKeyCancel);
  if (vk == kVkLButton) {
    CountKeyMessage(kKeyDecide);
    CountKeyMessage(kKeyLeftButton);
  }
  if (vk == kVkRButton) {
    CountKeyMessage(kKeyCancel);
    CountKeyMessage(kKeyRightButton);
  }
  if (vk == kVkSpace) CountKeyMessage(kKeySpace);
  if (vk == kVkPrior) CountKeyMessage(kKeyPageUp);
  if (vk == kVkNext) CountKeyMessage(kKeyPageDown);
}

int SetMousePos(int x, int y) {
  PlaceGameCursor(x, y);
  const int width = Display.screenWidth > 0 ? Display.screenWidth : 1;
  const int height = Display.screenHeight > 0 ? Display.screenHeight : 1;
  const int clientX =
      static_cast<int>(int64_t{x} * Presentation.pictureWidth / width) + Presentation.pictureLeft;
  const int clientY =
      static_cast<int>(int64_t{y} * Presentation.pictureHeight / height) + Presentation.pictureTop;
  return platform::SetCursorPosition(clientX, clientY) ? 0 : 1;
}

void ShowSystemCursor(int show) {
  MarkSystemCursorShown(show);
  if (show != 0) {
    while (platform::ShowCursor(true) <= 0) {
    }
  } else {
    while (platform::ShowCursor(false) >= 0) {
    }
  }
}

}  // namespace sf
