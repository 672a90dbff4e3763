#include "base/key_state.h"

#include <array>

namespace sf {

KeyStateRecord KeyState[kKeyRecordCount];
InputState Input;
KeyInputHooks KeyInputEngine = {};
int KeyIndexMap[kKeyRecordCount];

namespace {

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

}  // namespace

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
  const KeyStateRecord& state = KeyState[record];
  if (mode != 0) return state.held;
  if (state.held != 0) return state.pressedLatch != 0 ? 1 : 0;
  if (state.releasedLatch != 0) return 2;
  return state.pressedLatch != 0 ? 1 : 0;
}

void RequestKeyReset() {
  Input.keyFullResetRequest = 1;
  Input.wheelResetRequest = 1;
  DropPendingPopupCall();
  if (KeyInputEngine.resetEditBoxMarkers != nullptr) KeyInputEngine.resetEditBoxMarkers();
}

void ClearKeyInput(int key) {
  if (key < -1) {
    RequestKeyReset();
    return;
  }
  DropPendingPopupCall();
  if (key == -1) {
    for (int j = 0; j < kKeyRecordCount; ++j) {
      const int record = KeyIndexMap[j];
      if (record != kNoKeyRecord && KeyState[record].releasedLatch != 0) {
        KeyState[record].clearRequest = 1;
      }
    }
    return;
  }
  const int record = RecordOfKey(key);
  if (record != kNoKeyRecord) KeyState[record].clearRequest = 1;
}

}  // namespace sf
