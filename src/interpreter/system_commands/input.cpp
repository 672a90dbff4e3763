// Module 1:4's input commands (130-171) and its mouse-cursor and choice switches (200-253).

#include <algorithm>
#include <initializer_list>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/timers.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"

namespace sf {

namespace {

// Key numbers the decide and cancel states of 133 test, in their order.
constexpr int kReturnKey = 45, kXKey = 120, kEscapeKey = 59, kZKey = 122, kBackspaceKey = 40;
// These are key numbers and go through KeyIndexMap, whereas kKeyLeftButton and kKeyRightButton
// index KeyState directly. ButtonOrKeyState takes one of each kind, so the two must not be
// swapped.
constexpr int kLeftButtonKey = 33, kRightButtonKey = 34;

constexpr int kSelCursorCount = 32;
// What 229 stores for any number outside 0 to 31, and what 228 then gives back.
constexpr int kNoSelCursor = -2;

void Yield() { YieldSysCmdFrame(kProcNop); }

// Only the bank and index of the parameter are used, not the value it was read with, so it has to
// come from a "%" slot of the signature.
void WriteVar(const CommandParam& var, int32_t value) {
  WriteIntVar(LiveLocalVars(), value, var.index, var.bank);
}

void WriteMouse(const CommandParam& x, const CommandParam& y) {
  WriteVar(x, Input.gameMouseX);
  WriteVar(y, Input.gameMouseY);
}

// The record of a key number, or null for a number without one.
const KeyStateRecord* KeyRecordOf(int key) {
  // The range test comes first because the key number indexes KeyIndexMap; a map entry at or above
  // kNoKeyRecord is no index into KeyState.
  if (key < 0 || key >= kKeyRecordCount || KeyIndexMap[key] >= kNoKeyRecord) return nullptr;
  return &KeyState[KeyIndexMap[key]];
}

// The decide or cancel state of 133: the button held this frame, then the keys in order, then a
// release of the button.
int ButtonOrKeyState(int buttonHeld, int buttonRecord, std::initializer_list<int> keys,
                     int buttonKey) {
  // A held button settles the answer alone: 1, or 0 while its phase is 0, even if one of the keys
  // is down.
  if (buttonHeld != 0) return KeyState[buttonRecord].phase == 0 ? 0 : 1;
  for (int key : keys) {
    if (KeyRecordOf(key) == nullptr) continue;
    // The first key with a non-zero state wins, so the order of the list is a priority.
    if (const int state = GetKeyInput(key, 0); state != 0) return state;
  }
  const KeyStateRecord* button = KeyRecordOf(buttonKey);
  // A release gives 2, and only when the button is up and no key answered. A click thus reads 1
  // while held in a non-zero phase and 2 once let go, for as long as the latch stays set.
  return button != nullptr && button->held == 0 && button->releasedLatch != 0 ? 2 : 0;
}

// x, y and the double-click latch of a mouse button, from three variable slots.
void WriteDoubleClick(int buttonKey, const CommandParam* vars) {
  const KeyStateRecord* r = KeyRecordOf(buttonKey);
  // A missing record counts as latch 0, which also keeps the two lines below from following a null
  // pointer. Without a double click the variables get -1, -1 and 0.
  const int latch = r != nullptr ? r->doubleClickLatch : 0;
  WriteVar(vars[0], latch != 0 ? r->pressX : -1);
  WriteVar(vars[1], latch != 0 ? r->pressY : -1);
  WriteVar(vars[2], latch);
}

// 131 and 132: the wait writes the mouse position into the two variables its words name.
void EnterMouseWait(int state, const CommandParam& x, const CommandParam& y) {
  // The order matters: keys are reset before the wait begins, and the current state is pushed
  // before SetProcState replaces it. The words are bank then index, for x and then for y.
  RequestKeyResetFromInterpreter();
  ProcParams params{};
  params.words[0] = x.bank;
  params.words[1] = x.index;
  params.words[2] = y.bank;
  params.words[3] = y.index;
  PushCurrentProcState();
  SetProcState(state, &params);
}

// The key list of 150 to 152: the header's argument count of items after what the cursor stands
// on; each item goes to each, and the list is read to its closing byte whatever each does with it.
template <typename Each>
void ForEachListedKey(CodeCursor& at, Each each) {
  // Both bounds are needed: the argument count ends a normal list, and AtEnd stops a count that is
  // larger than the bytecode left. Each parameter is freed before the next is read.
  for (int item = 0; item < CommandHeader.argCount && !at.AtEnd(); ++item) {
    CommandParam key;
    ReadMoreCommandParams({&key, 1}, at, "$@");
    each(item, key.value);
    FreeCommandParams(1, &key);
  }
  ReadMoreCommandParams({}, at, "");
}

// Without a list every key is reset and rec.cur stays where it is. With one, a local cursor walks
// the items and rec.cur is moved only when the closing byte has been read.
void ClearKeys(SceneRecord& rec) {
  if (CommandHeader.argCount <= 0) {
    RequestKeyResetFromInterpreter();
  } else {
    CodeCursor at{rec.cur, rec.bytecode + rec.size};
    // Nothing has been read before the list here, so its opening byte is stepped over by hand.
    // StoreKeys needs no such step, as it reads its first parameter from the same cursor.
    if (!at.AtEnd()) ++at.pos;
    ForEachListedKey(at, [](int, int key) {
      if (key >= 0 && key < kKeyRecordCount) ClearKeyInput(key);
    });
    rec.cur = at.pos;
  }
  AutoModeHold = 1;
  Yield();
}

// 151 (edges) and 152 (held): the listed keys into the variables from the first one on, or with
// no list every key from 0 as far as the bank reaches.
void StoreKeys(SceneRecord& rec, int mode) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  CommandParam first;
  ReadCommandParams({&first, 1}, at, "%@");
  // Even with no keys listed the closing byte has to be consumed, or rec.cur would be left in
  // front of it.
  if (CommandHeader.argCount <= 0) {
    ReadMoreCommandParams({}, at, "");
    StoreKeyInputToBank(first.bank, first.index, mode);
  } else {
    ForEachListedKey(at, [&](int item, int key) {
      // A key number out of range stores 0 but still uses up its variable, so later items keep
      // their places. Keys 5, -1, 7 with a first index of 100 put the state of 5 in 100, 0 in 101
      // and the state of 7 in 102.
      const int state = key >= 0 && key < kKeyRecordCount ? GetKeyInput(key, mode) : 0;
      WriteIntVar(LiveLocalVars(), state, first.index + item, first.bank);
    });
  }
  // Freed only now, because the loop above takes its bank and index for each item.
  FreeCommandParams(1, &first);
  rec.cur = at.pos;
  Yield();
}

// The columns are positional. The first row has 251 before 250 where the others ascend, so sorting
// the numbers would exchange the parts those two play.
constexpr SysCmdSwitch kSwitches[] = {
    {200, 201, 251, 250, &SaveStateBlock::mouseMove},
    {210, 211, 212, 213, &SaveStateBlock::waipWindowClose},
    {215, 216, 217, 218, &SaveStateBlock::grpComWindowClose},
    {220, 221, 240, 241, &SaveStateBlock::selFlushUse},
    {222, 223, 242, 243, &SaveStateBlock::selWaitUse},
    {224, 225, 244, 245, &SaveStateBlock::selMouseSet},
    {226, 227, 246, 247, &SaveStateBlock::selWindowClose},
    {230, 231, 248, 249, &SaveStateBlock::selWindowClear},
};

// The cursor and the state block change together, since 252 answers from the block and not from
// the cursor itself.
void SetCursorShown(int shown) {
  SetCursorVisibleFromInterpreter(shown);
  LiveStateBlock.mouseCursorShown = shown;
}

}  // namespace

void ExecInputCmd(SceneRecord& rec, int opcode) {
  // An alias of the shared parameter array: its entries belong to this command only after the
  // ReadSysCmdParams of its own case.
  const CommandParam* p = CommandParams;
  switch (opcode) {
    case 130:
      RequestKeyResetFromInterpreter();
      AutoModeHold = 1;
      Yield();
      return;
    case 131:
      ReadSysCmdParams(rec, "%%");
      EnterMouseWait(kProcMouseWait, p[0], p[1]);
      return;
    case 132: {
      ReadSysCmdParams(rec, "$%%");
      // A negative time becomes 0. In debug mode with a capture running, the time is also raised
      // to at least MinTimeWait.
      int32_t ms = std::max(p[0].value, 0);
      if (DebugModeFlag != 0 && CaptureState.running != 0) ms = std::max(ms, MinTimeWait);
      // The timer is set from the current WaitClock before the wait state that goes with it is
      // entered.
      ActiveWaitTimers.timers[kMouseWaitTimer] = {WaitClock, ms, 0};
      EnterMouseWait(kProcMouseWaitTime, p[1], p[2]);
      return;
    }
    case 133:
      ReadSysCmdParams(rec, "%%%%");
      WriteMouse(p[0], p[1]);
      // The third variable gets the decide state (left button, Return, X), the fourth the cancel
      // state (right button, Escape, Z, Backspace).
      WriteVar(p[2], ButtonOrKeyState(Input.leftHeld, kKeyLeftButton, {kReturnKey, kXKey},
                                      kLeftButtonKey));
      WriteVar(p[3], ButtonOrKeyState(Input.rightHeld, kKeyRightButton,
                                      {kEscapeKey, kZKey, kBackspaceKey}, kRightButtonKey));
      Yield();
      return;
    case 134:
      RequestClickReset();
      AutoModeHold = 1;
      Yield();
      return;
    case 135:
      ReadSysCmdParams(rec, "%%%%%%");
      WriteDoubleClick(kLeftButtonKey, p);
      WriteDoubleClick(kRightButtonKey, p + 3);
      Yield();
      return;
    case 136:
    case 137:
      ReadSysCmdParams(rec, "%%%");
      WriteDoubleClick(opcode == 136 ? kLeftButtonKey : kRightButtonKey, p);
      Yield();
      return;
    case 138:
      ReadSysCmdParams(rec, "%%");
      WriteMouse(p[0], p[1]);
      Yield();
      return;
    case 139:
      RequestWheelReset();
      Yield();
      return;
    // Neither 140 nor 141 yields, so a scene can take direction and count in the same frame.
    case 140:
      LiveLocalVars().storeRegister = WheelDirectionFromInterpreter();
      return;
    case 141:
      LiveLocalVars().storeRegister = WheelCountFromInterpreter();
      return;
    case 150:
      ClearKeys(rec);
      return;
    case 151:
    case 152:
      StoreKeys(rec, opcode == 151 ? 0 : 1);
      return;
    case 160:
      ReadSysCmdParams(rec, "$$$$");
      SetCursorClipRectFromInterpreter(p[0].value, p[1].value, p[2].value, p[3].value);
      return;
    case 161:
      ClearCursorClipRectFromInterpreter();
      return;
    case 170:
    case 171:
      LiveStateBlock.keyboardMenuAllowed = opcode == 170 ? 1 : 0;
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

void ExecSysCmd200(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  // The table is tried first; the cases below are for the opcodes it does not handle.
  if (RunSysCmdSwitch(rec, opcode, kSwitches)) return;
  const CommandParam* p = CommandParams;
  SaveStateBlock& block = LiveStateBlock;
  switch (opcode) {
    case 202:
      ReadSysCmdParams(rec, "%%");
      WriteMouse(p[0], p[1]);
      Yield();
      return;
    case 203:
      ReadSysCmdParams(rec, "$$");
      SetMousePosFromInterpreter(p[0].value, p[1].value);
      return;
    case 204:
    case 205:
      SetCursorShown(opcode == 204 ? 1 : 0);
      return;
    case 253:
      ReadSysCmdParams(rec, "$");
      // Any non-zero value is stored as 1, so a parameter of 5 makes 252 return 1.
      SetCursorShown(p[0].value != 0 ? 1 : 0);
      return;
    case 252:
      LiveLocalVars().storeRegister = block.mouseCursorShown;
      return;
    case 206:
      LiveLocalVars().storeRegister = block.mouseCursorNumber;
      return;
    case 207:
      ReadSysCmdParams(rec, "$");
      SelectMouseCursorFromInterpreter(p[0].value, 0);
      // The number is recorded as given, with no range check here, and 206 returns it.
      block.mouseCursorNumber = p[0].value;
      return;
    case 228:
      LiveLocalVars().storeRegister = block.selCursor;
      return;
    case 229: {
      ReadSysCmdParams(rec, "$");
      const int n = p[0].value;
      // 31 is kept as it is, while 32 and -1 both become -2.
      block.selCursor = n >= 0 && n < kSelCursorCount ? n : kNoSelCursor;
      return;
    }
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
