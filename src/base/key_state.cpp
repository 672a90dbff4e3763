#include "base/key_state.h"

#include <array>

namespace sf {

KeyInputHooks KeyInputEngine = {};
int KeyIndexMap[kKeyRecordCount];

namespace {

KeyStateRecord keyState[kKeyRecordCount];
InputState input;

// The virtual keys the scenario may name: mouse buttons, editing and modifier keys, the
// navigation block, digits, letters, the keypad, F1 to F24 and the punctuation keys.
constexpr bool IsScenarioVirtualKey(int v) {
  return v == 1 || v == 2 || v == 8 || v == 9 || v == 13 || (v >= 16 && v <= 18) ||
         (v >= 27 && v <= 29) || (v >= 32 && v <= 40) || v == 45 || v == 46 ||
         (v >= 48 && v <= 57) || (v >= 65 && v <= 90) || (v >= 96 && v <= 107) ||
         (v >= 109 && v <= 135) || (v >= 160 && v <= 165) || (v >= 186 && v <= 192) ||
         (v >= 219 && v <= 222) || v == 226;
}

// Entry i is i when key number i is valid, else kNoKeyRecord + i.
constexpr std::array<int, kKeyRecordCount> MakeKeyNumberTable() {
  std::array<int, kKeyRecordCount> table{};
  for (int i = 0; i < kKeyRecordCount; ++i) {
    const bool valid =
        i <= kKeyDecide || (i >= kKeyVirtual && IsScenarioVirtualKey(i - kKeyVirtual));
    table[i] = valid ? i : kNoKeyRecord + i;
  }
  return table;
}
constexpr std::array<int, kKeyRecordCount> kKeyNumberTable = MakeKeyNumberTable();

void DropPendingPopupCall() {
  if (KeyInputEngine.dropPendingPopupCall != nullptr) KeyInputEngine.dropPendingPopupCall();
}

int RecordOfKey(int key) {
  if (key < 0 || key >= kKeyRecordCount) return kNoKeyRecord;
  return KeyIndexMap[key];
}

bool AtClickPosition(const KeyStateRecord& r) {
  return r.pressX == input.gameMouseX && r.pressY == input.gameMouseY;
}

void Press(KeyStateRecord& r, std::uint32_t now) {
  r.pressedEdge = 1;
  r.pressedLatch = 1;
  r.stamp = static_cast<std::int32_t>(now);
  r.phase = 2;
}

void StepHeldRecord(KeyStateRecord& r, std::uint32_t now) {
  if (r.phase == 1) {
    Press(r, now);
  } else if (r.phase == 2) {
    if (now - static_cast<std::uint32_t>(r.stamp) >= kKeyRepeatDelay) {
      r.stamp = static_cast<std::int32_t>(now);
      r.phase = 3;
    }
  } else if (r.phase == 3) {
    r.heldTime = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(r.stamp));
  }
  if (r.doubleClickLatch != 0) return;
  if (r.clickPhase == 0) {
    r.pressTime = static_cast<std::int32_t>(now);
    r.pressX = input.gameMouseX;
    r.pressY = input.gameMouseY;
    r.clickPhase = 1;
  } else if ((r.clickPhase == 1 && r.messageCount >= 2) || r.clickPhase == 2) {
    if (AtClickPosition(r) && now - static_cast<std::uint32_t>(r.pressTime) < kDoubleClickTime) {
      r.doubleClickLatch = 1;
    }
    r.clickPhase = 0;
  }
}

void StepReleasedRecord(KeyStateRecord& r, std::uint32_t now) {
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

// How the update that applies a reset or a clear left each record: kept, forgotten while held
// (it waits for its release), or forgotten while up.
enum Forgotten : std::uint8_t { kKept, kForgottenHeld, kForgottenUp };
std::array<std::uint8_t, kKeyRecordCount> forgotten{};

// A record loses its phase and latches. Its messages stay: they came after the request, which
// dropped the ones before it, so a press made since is the player's next one.
void Forget(int i) {
  KeyStateRecord& r = keyState[i];
  forgotten[i] = r.held != 0 ? kForgottenHeld : kForgottenUp;
  r.phase = 0;
  r.pressedLatch = r.releasedLatch = 0;
  r.clearRequest = 0;
}

// The key reset forgets every record; otherwise only the records asked for. Every record starts
// the frame neither held nor on an edge.
void ApplyClearRequests() {
  const bool all = input.keyFullResetRequest != 0;
  input.keyFullResetRequest = 0;
  for (int i = 0; i < kKeyRecordCount; ++i) {
    KeyStateRecord& r = keyState[i];
    if (all || r.clearRequest != 0) Forget(i);
    r.held = r.pressedEdge = r.releasedEdge = 0;
    r.heldTime = 0;
  }
  if (input.clickResetRequest != 0) {
    for (KeyStateRecord& r : keyState) r.doubleClickLatch = r.clickPhase = 0;
    input.clickResetRequest = 0;
  }
}

// A record forgotten while up counts what came since as new: a press, or a tap of two messages.
// Held without a message, it went down before the window heard it (at start-up) and waits too.
void ArmForgottenRecord(int i, bool held) {
  if (forgotten[i] == kForgottenUp && (!held || keyState[i].messageCount != 0)) {
    keyState[i].phase = 1;
  }
  forgotten[i] = kKept;
}

// What the window heard before a reset or a clear was asked for is forgotten with it (the key
// that closed a menu, say); what it hears after counts at the update that applies it.
void DropKeyMessages() {
  for (KeyStateRecord& r : keyState) r.messageCount = 0;
}

void RequestClear(int record) {
  keyState[record].clearRequest = 1;
  keyState[record].messageCount = 0;
}

}  // namespace

const KeyStateRecord (&KeyState)[kKeyRecordCount] = keyState;
const InputState& Input = input;

void ResetInput() {
  for (KeyStateRecord& r : keyState) r = {};
  forgotten.fill(kKept);
  input = {};
}

void StartInputState(int numLockOn) {
  input.keyFullResetRequest = 1;
  DropKeyMessages();
  input.numLockOn = numLockOn;
  for (int& latch : input.keyReleaseLatches) latch = 0;
  input.wheelResetRequest = 1;
}

int BeginKeyUpdate(int numLockOn) {
  input.numLockOn = numLockOn;
  const int wheelReset = input.wheelResetRequest != 0 ? 1 : 0;
  if (wheelReset != 0) {
    input.wheelUpCount = input.wheelDownCount = 0;
    input.wheelResetRequest = 0;
  }
  input.leftHeld = input.rightHeld = 0;
  ApplyClearRequests();
  return wheelReset;
}

void ApplyKeyReleaseLatches(const int (&latchKeys)[5], bool (&down)[platform::kKeyCount]) {
  for (int i = 0; i < 5; ++i) {
    const int vk = latchKeys[i];
    if (vk == 0) {
      input.keyReleaseLatches[i] = 1;
      continue;
    }
    if (input.keyReleaseLatches[i] == 0) {
      if (!down[vk]) input.keyReleaseLatches[i] = 1;
      down[vk] = false;
    }
  }
}

void DropKeyEdges(int record) { keyState[record].pressedEdge = keyState[record].releasedEdge = 0; }

void SetKeyReleasedEdge(int record) { keyState[record].releasedEdge = 1; }

void CloseKeyReleaseLatches() {
  for (int& latch : input.keyReleaseLatches) latch = 0;
}

void WaitForKeyRelease(int record) {
  keyState[record].phase = 0;
  keyState[record].messageCount = 0;
}

void TakeMouseButtonsHeld(int left, int right) {
  input.leftHeld = left;
  input.rightHeld = right;
}

void StepKeyRecords(const bool (&held)[kKeyRecordCount], std::uint32_t now) {
  for (int i = 0; i < kKeyRecordCount; ++i) {
    KeyStateRecord& r = keyState[i];
    ArmForgottenRecord(i, held[i]);
    if (held[i]) {
      r.held = 1;
      StepHeldRecord(r, now);
    } else {
      StepReleasedRecord(r, now);
    }
    r.messageCount = 0;
  }
}

void CountKeyMessage(int record) {
  if (keyState[record].messageCount < 255) ++keyState[record].messageCount;
}

void TakeModifierKeys(int ctrlDown, int shiftDown) {
  input.ctrlState = ctrlDown != 0 ? (input.ctrlState == 0 ? 1 : 2) : 0;
  input.shiftDown = shiftDown;
}

void StepCursorOutside(int inside) {
  input.cursorOutside = inside != 0 ? 0 : (input.cursorOutside == 0 ? 1 : 2);
}

void MarkCursorOverOtherWindow() { input.cursorOutside = 3; }

void TakeCursorPosition(int clientX, int clientY, int gameX, int gameY) {
  input.clientX = clientX;
  input.clientY = clientY;
  PlaceGameCursor(gameX, gameY);
}

void PlaceGameCursor(int x, int y) {
  input.gameMouseX = x;
  input.gameMouseY = y;
}

void CountWheelNotch(int up) {
  if (up != 0) {
    ++input.wheelUpCount;
  } else {
    ++input.wheelDownCount;
  }
}

void ClearWheelCounts() { input.wheelUpCount = input.wheelDownCount = 0; }

void MarkSystemCursorShown(int shown) { input.systemCursorShown = shown; }

void ClearCursorHideMark() { input.cursorHideMark = 0; }

void RequestCursorHide() { input.cursorHideRequest = 1; }

void ClearCursorHideRequest() { input.cursorHideRequest = 0; }

void MarkModalBoxOpen(int open) { input.modalBoxFlags[0] = input.modalBoxFlags[1] = open; }

void ClearModalBoxMark() { input.modalBoxFlags[1] = 0; }

void MarkCursorHideHere() {
  input.cursorHideMark = 1;
  input.cursorHideX = input.gameMouseX;
  input.cursorHideY = input.gameMouseY;
}

void BuildKeyIndexMap() {
  for (int j = 0; j < kKeyRecordCount; ++j) {
    KeyIndexMap[j] = kNoKeyRecord;
    for (int i = 0; i < kKeyRecordCount; ++i) {
      if (kKeyNumberTable[i] == j) {
        KeyIndexMap[j] = i;
        break;
      }
    }
  }
}

int GetKeyInput(int key, int mode) {
  const int record = RecordOfKey(key);
  if (record == kNoKeyRecord) return 0;
  const KeyStateRecord& state = keyState[record];
  if (mode != 0) return state.held;
  if (state.held != 0) return state.pressedLatch != 0 ? 1 : 0;
  if (state.releasedLatch != 0) return 2;
  return state.pressedLatch != 0 ? 1 : 0;
}

void RequestKeyReset() {
  input.keyFullResetRequest = 1;
  DropKeyMessages();
  input.wheelResetRequest = 1;
  DropPendingPopupCall();
  if (KeyInputEngine.resetEditBoxMarkers != nullptr) KeyInputEngine.resetEditBoxMarkers();
}

void RequestWheelReset() { input.wheelResetRequest = 1; }

void RequestClickReset() { input.clickResetRequest = 1; }

void ClearKeyInput(int key) {
  if (key < -1) {
    RequestKeyReset();
    return;
  }
  DropPendingPopupCall();
  if (key == -1) {
    for (int j = 0; j < kKeyRecordCount; ++j) {
      const int record = KeyIndexMap[j];
      if (record != kNoKeyRecord && keyState[record].releasedLatch != 0) RequestClear(record);
    }
    return;
  }
  const int record = RecordOfKey(key);
  if (record != kNoKeyRecord) RequestClear(record);
}

}  // namespace sf
