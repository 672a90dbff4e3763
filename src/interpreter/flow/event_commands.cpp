/*
 * Carries out one command of module 0:4 per call of ExecSpecialCallCmd: a local cursor reads the
 * operands into the shared CommandParams, the opcode picks the action, and the cursor is written
 * back to the scene unless the command is a return or has no handler. Queries answer in the store
 * register or in variables the command names. What a special call may ask for depends on the
 * snapshot KeepSpecialCallValues takes, so that has to run before the call's own commands;
 * accepted wishes wait in SpecialCallRequests. Setting changes go to the live block and, by
 * opcode, to its stored copies. The EX call is not completed here: its push and pop only prepare
 * state and queue process states that do the rest.
 */
#include "interpreter/flow/event_commands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "audio/bgm.h"
#include "audio/koe_player.h"
#include "audio/pcm_channels.h"
#include "audio/sound_system.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_waits.h"
#include "platform/ui.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/sel_btn.h"
#include "text_commands/msg_cmd.h"

namespace sf {

SpecialCallRequestRecord SpecialCallRequests = {};
SpecialCallKeptRecord SpecialCallKept = {};
CallSwitchRecord CallSwitches = {};
int CancelCallValue = 0;
LoadWriteRecord LoadWrite = {};
int ExCallMark = 0;
int ExcallFreezeFlag = 0;

namespace {

// Fields of the system-settings area that the module reads or writes through.
// The extra window buttons' enable bytes and modes (bytes 5 to 12 of the button tables).
constexpr int kByteSwitchesOffset =
    static_cast<int>(offsetof(SaveStateBlock, windowButtonUse)) + kWindowButtonExtra0;
constexpr int kByteValuesOffset =
    static_cast<int>(offsetof(SaveStateBlock, windowButtonMode)) + kWindowButtonExtra0;
// Serves twice: as the number of entries in each written-through table and as the bound of the
// byte values themselves, so opcodes 2020 to 2022 accept only the values 0 to 7.
constexpr int kSettingArrayLength = 8;

constexpr int kPcmChannels = 16;
constexpr int kErrorBeepSe = 3;

// The numbers are scenario bytecode and are also used in arithmetic: scope, on or off, and the
// kind of far return are computed from an opcode's distance to the first of its group. Order and
// parity inside a group therefore matter as much as the values. Some groups name only their first
// and last opcode.
enum Opcode : int {
  kMsgKeyWait = 48,
  kExCallPush = 100,
  kExCallPop = 101,
  kInterruptSet = 120,
  kInterruptOff = 121,
  kInterruptValues = 122,
  kInterruptQuery = 123,
  kInterruptWaitKind = 130,
  kInterruptDisplayOn = 131,
  kInterruptDisplayOff = 132,
  kMsgKeyWaitAfterName = 163,
  kCancelCallNow = 200,
  kCancelCallPending = 201,
  kMouseActionRect = 210,
  kMouseActionEnabled = 211,
  kMouseActionOn = 212,
  kMouseActionOff = 213,
  kPlayBgm = 289,
  kWbCallReturn = 300,
  kCancelCallReturn = 301,
  kSystemCallReturn = 302,
  kInterruptReturn = 303,
  kLoadCallReturn = 304,
  kMouseActionCallReturn = 305,
  kExAfterCallReturn = 306,
  kCallKind = 320,
  kLoadFromChoice = 324,
  kExAfterReasonQuery = 326,
  kPlayPcm = 371,
  kBoxOk = 400,
  kBoxOkCancel = 401,
  kBoxYesNo = 402,
  kBoxYesNoCancel = 403,
  kEraseAfterCall = 1000,
  kBacklogAfterCall = 1010,
  kSkipOnAfterCall = 1100,
  kSkipOffAfterCall = 1101,
  kSkipBeforeCall = 1102,
  kWindowSwitchesOff = 1200,
  kWindowSwitchesOn = 1201,
  kSelBtnSwitchOff = 1202,
  kSelBtnSwitchOn = 1203,
  kObjectSwitchesOff = 1204,
  kObjectSwitchesOn = 1205,
  kShakeSwitchesOff = 1206,
  kShakeSwitchesOn = 1207,
  kShake2SwitchOff = 1208,
  kShake2SwitchOn = 1209,
  kSysBtnSwitchOff = 1210,
  kSysBtnSwitchOn = 1211,
  kMsgWinSwitchOff = 1212,
  kMsgWinSwitchOn = 1213,
  kSelBtnSwitchOff2 = 1214,
  kSelBtnSwitchOn2 = 1215,
  kLocalFlagCopyAll = 2000,
  kLocalNameCopyAll = 2001,
  kLocalFlagCopyBackup = 2002,
  kLocalNameCopyBackup = 2003,
  kLocalFlagCopySave = 2004,
  kLocalNameCopySave = 2005,
  kByteSwitchOnAll = 2010,
  kByteSwitchOffSave = 2015,
  kByteValueAll = 2020,
  kByteValueSave = 2022,
  kMouseActionOnAll = 2030,
  kMouseActionOffSave = 2035,
  kLoadWriteSet = 3000,
  kSceneTopQuery = 3001,
};

// How far a write-through reaches: the live block and the special call's copy, then the
// save-point image, then the choice-point image.
enum Scope : int { kScopeAll = 0, kScopeBackup = 1, kScopeSave = 2 };

// ◆確認：SET_MOUSEACTIONCALL_ON / _OFF and the hints that name the lasting commands.
constexpr char kMouseOnNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "FSET_MOUSEACTIONCALL_ON";
constexpr char kMouseOffNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "FSET_MOUSEACTIONCALL_OFF";
constexpr char kMouseOnHint[] =
    "\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x82\xA9\x82\xE7\x96\xDF\x82\xC1\x82\xBD\x8D\xDB\x82\xC9\x95"
    "\xCF\x8DX\x8F\xF3\x91\xD4\x82\xF0\x94\xBD\x89"
    "f\x82\xB5\x82\xBD\x82\xA2\x8F\xEA\x8D\x87\x82\xCD CCOM_SET_MOUSEACTIONCALL_ON \x82\xF0\x82"
    "\xB2\x97\x98\x97p\x89\xBA\x82\xB3\x82\xA2";
constexpr char kMouseOffHint[] =
    "\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x82\xA9\x82\xE7\x96\xDF\x82\xC1\x82\xBD\x8D\xDB\x82\xC9\x95"
    "\xCF\x8DX\x8F\xF3\x91\xD4\x82\xF0\x94\xBD\x89"
    "f\x82\xB5\x82\xBD\x82\xA2\x8F\xEA\x8D\x87\x82\xCD CCOM_SET_MOUSEACTIONCALL_OFF \x82\xF0\x82"
    "\xB2\x97\x98\x97p\x89\xBA\x82\xB3\x82\xA2";
constexpr char kNumberText[] = "%$d";

// The register in which query commands leave their answer. A query that rejects its operand does
// not write it, so the scenario then still sees the previous value.
int32_t& Store() { return LiveLocalVars().storeRegister; }

// Entry 0 is the on/off switch of the interrupt call and entries 1 to 3 are its values. They live
// in the live state block, and switching off clears entry 0 alone, so the values stay as they were
// set.
int32_t* InterruptSwitches() { return LiveStateBlock.interpreterSwitches; }

bool InRange(int value, int count) { return value >= 0 && value < count; }

// Writes bytes at an offset of the system-settings area into every block the scope reaches.
void WriteThrough(int offset, const void* bytes, int size, int scope) {
  // The offset counts from the start of SaveStateBlock, which fits the live block and both images
  // alike.
  std::memcpy(reinterpret_cast<uint8_t*>(&LiveStateBlock) + offset, bytes, size);
  SkipInputsChanged = 1;
  // The special call's copy holds the settings area without what precedes it, so the offset is
  // rebased. An offset below kSystemSettingsOffset would write in front of the copy.
  std::memcpy(SpecialCallBackupSettings() + (offset - kSystemSettingsOffset), bytes, size);
  // The scope numbers do not rise with the reach: backup (1) stops here, save (2) stops after the
  // save-point image, and all (0) goes on to the choice-point image. The order of the two early
  // returns depends on this.
  if (scope == kScopeBackup) return;
  // An image is written only while its point exists; otherwise there is no saved state to keep in
  // step, and the step is passed over without an error.
  if (SavePointExists != 0) {
    std::memcpy(reinterpret_cast<uint8_t*>(&SavePointImage) + offset, bytes, size);
  }
  if (scope == kScopeSave) return;
  if (ChoicePointExists != 0) {
    std::memcpy(reinterpret_cast<uint8_t*>(&ChoicePointImage) + offset, bytes, size);
  }
}

// The eight entries an opcode of the write-through group names: one (n) or all.
template <typename T>
void WriteThroughEntries(int offset, bool all, int n, T value, int scope) {
  // The offset grows by the size of T, so the type of the value argument must match the table's
  // element type: uint8_t for the button tables, int32_t for the mouse-action flags. A plain int
  // passed for a byte table would step by four and overwrite neighbouring entries. An n outside 0
  // to 7 writes nothing.
  if (all) {
    for (int i = 0; i < kSettingArrayLength; ++i) {
      WriteThrough(offset + i * static_cast<int>(sizeof(T)), &value, sizeof(T), scope);
    }
  } else if (InRange(n, kSettingArrayLength)) {
    WriteThrough(offset + n * static_cast<int>(sizeof(T)), &value, sizeof(T), scope);
  }
}

// SET_MOUSEACTIONCALL_ON and _OFF change only the live flags: a special call's change is
// undone by its return, which the note in debug mode tells the developer.
void SetLiveMouseAction(bool all, int n, int value) {
  if (all) {
    std::fill(std::begin(LiveStateBlock.mouseActionAreaEnabled),
              std::end(LiveStateBlock.mouseActionAreaEnabled), value);
  } else if (InRange(n, kMouseActionAreas)) {
    LiveStateBlock.mouseActionAreaEnabled[n] = value;
  }
  if (SpecialCallActive != 0 && DebugModeFlag != 0) {
    DebugMsgReport(value != 0 ? kMouseOnNote : kMouseOffNote,
                   value != 0 ? kMouseOnHint : kMouseOffHint, kDebugMsgNote, kDebugMsgNoCategory);
    DebugMsgEngine.beep(kErrorBeepSe);
  }
}

// Tells whether a backlog state is current or waits anywhere below. The current state is not an
// entry of the stack array, so it is tested on its own first.
bool BacklogOnProcStack() {
  if (IsBacklogProcState(CurrentProcState())) return true;
  const ProcStack& stack = LiveStateBlock.procStack;
  // The clamp keeps the loop inside the states array whatever count the state block holds.
  const int count = std::clamp(stack.count, 0, kProcStackSize);
  for (int i = 0; i < count; ++i) {
    if (IsBacklogProcState(stack.states[i])) return true;
  }
  return false;
}

// The window animation of the EX call's closing and reopening windows: 1 or -1 (none).
int ExCallWindowAnim(int animate) { return animate != 0 ? 1 : -1; }

// Queues the three closing steps in reverse: the interrupted state goes down first, then step 3,
// then step 2, and step 1 becomes the current state. Step 2 receives the window animation and step
// 1 the effect, both in word 0. ExCallMark is left set here, because the pop is still under way
// when this returns.
void ExCallPop(int animate, int effect) {
  const int anim = ExCallWindowAnim(animate);
  LiveStateBlock.exCallInProgress = 1;
  PushCurrentProcState();
  PushProcState(kProcExCallPopStep3, nullptr);
  ProcParams params = {};
  params.words[0] = anim;
  PushProcState(kProcExCallPopStep2, &params);
  params.words[0] = effect;
  SetProcState(kProcExCallPopStep1, &params);
  CloseAllMsgWins(anim);
}

// Scene, entry and third value of opcodes 120 and 122 (missing values 0).
void ReadInterruptValues(CodeCursor& at) {
  // Overload 1 carries one value, overload 2 three, and any other two. Operands 10 and 5 under
  // overload 0 give the values 10, 5, 0; a lone 10 under overload 1 gives 10, 0, 0. Entry 0 is not
  // touched, which lets opcode 122 change the values without switching the interrupt call on or
  // off, while opcode 120 sets the switch itself afterwards.
  const int overload = CommandHeader.overload;
  ReadCommandParams(CommandParams, at, overload == 1 ? "$" : overload == 2 ? "$$$" : "$$");
  int32_t* values = InterruptSwitches();
  values[1] = CommandParams[0].value;
  values[2] = overload == 1 ? 0 : CommandParams[1].value;
  values[3] = overload == 2 ? CommandParams[2].value : 0;
}

// The kind of the running special call as the scenario numbers it; false leaves the register.
bool RunningCallKind(int32_t* kind) {
  // Codes 1 and 2 come out as 1 and 0, so the scenario's numbering is not the engine's. Code 3
  // covers several calls, which PendingSpecialCall tells apart: 1 gives 4, 2 gives 3, 3 gives 5,
  // and anything else gives 0. With no call running the answer is -1.
  switch (SpecialCallCode) {
    case 0:
      *kind = -1;
      return true;
    case 1:
      *kind = 1;
      return true;
    case 2:
      *kind = 0;
      return true;
    case 3:
      *kind = PendingSpecialCall == 1   ? 4
              : PendingSpecialCall == 2 ? 3
              : PendingSpecialCall == 3 ? 5
                                        : 0;
      return true;
    default:
      return false;
  }
}

// Opcodes 400 to 403: a box over the main window inside the modal frame; the answer as the
// scenario numbers it (OK and Yes 0, No 1 or, for OK/Cancel, Cancel 1; Cancel 2).
void MessageBoxCmd(CodeCursor& at) {
  // Operand 0 is the caption and operand 1 the message, either a string or a number to be shown as
  // text. If a string operand has no data, no box appears and the register keeps its value, but
  // the operands have been read and the scene still moves on.
  const bool withText = CommandHeader.overload == 1;
  ReadCommandParams(CommandParams, at, withText ? "SS" : "S$");
  if (CommandParams[0].str.data == nullptr) return;
  if (withText && CommandParams[1].str.data == nullptr) return;
  char number[32];
  const char* text = number;
  if (withText) {
    UnescapeToTextBuffer(CommandParams[1].Text());
    text = SharedTextBuffer;
  } else {
    FormatString(number, kNumberText, CommandParams[1].value);
  }
  using platform::MessageBoxAnswer;
  using platform::MessageBoxKind;
  const int opcode = CommandHeader.opcode;
  const MessageBoxKind kind = opcode == kBoxOkCancel      ? MessageBoxKind::kOkCancel
                              : opcode == kBoxYesNo       ? MessageBoxKind::kYesNo
                              : opcode == kBoxYesNoCancel ? MessageBoxKind::kYesNoCancel
                                                          : MessageBoxKind::kOk;
  const MessageBoxAnswer answer = ShowModalBox(text, CommandParams[0].Text(), kind);
  // A plain OK box has nothing to tell, so the register is left alone. In the other boxes an
  // answer that is neither of the tested ones falls to the last number: 1 for OK/Cancel, 2 for the
  // Yes/No kinds.
  if (opcode == kBoxOk) return;
  if (opcode == kBoxOkCancel) {
    Store() = answer == MessageBoxAnswer::kOk ? 0 : 1;
  } else {
    Store() = answer == MessageBoxAnswer::kYes ? 0 : answer == MessageBoxAnswer::kNo ? 1 : 2;
  }
}

// The from and to of a range command: one index, a pair, or the whole table (last = count - 1).
void ReadRange(CodeCursor& at, int count, int* from, int* to) {
  // Only overloads 0 and 1 have operands; any other reads none and stands for the whole table. The
  // indices are passed on unchecked, and the range setters order and test them.
  switch (CommandHeader.overload) {
    case 0:
      ReadCommandParams(CommandParams, at, "$");
      *from = *to = CommandParams[0].value;
      return;
    case 1:
      ReadCommandParams(CommandParams, at, "$$");
      *from = CommandParams[0].value;
      *to = CommandParams[1].value;
      return;
    default:
      *from = 0;
      *to = count - 1;
      return;
  }
}

// Opcodes 2000 to 2005: local variables or names copied into the special call's copy and, by
// scope, into the save-point and choice-point images.
void LocalCopy(CodeCursor& at, int opcode) {
  // Opcodes come in pairs, variables on the even number and names on the odd, and each pair is one
  // scope. For example 2005 is 5 past the base: 5 / 2 gives scope 2 (save) and the odd remainder
  // means names, so the save-point image is included and the choice-point image is not.
  const int scope = (opcode - kLocalFlagCopyAll) / 2;
  const bool toSavePoint = scope != kScopeBackup;
  const bool toChoicePoint = scope == kScopeAll;
  const int overload = CommandHeader.overload;
  if ((opcode - kLocalFlagCopyAll) % 2 == 1) {
    ReadCommandParams(CommandParams, at, overload == 1 ? "$$" : "$");
    const int last = overload == 1 ? CommandParams[1].value : CommandParams[0].value;
    CCOM_LOCAL_NAME_COPY(CommandParams[0].value, last, toSavePoint, toChoicePoint);
    return;
  }
  // The low bit of the overload picks the kind of variable operand and the next bit a pair instead
  // of a single one. The mask keeps the index inside the four signatures. With a single operand,
  // first and last are the same variable.
  static constexpr const char* kSignatures[] = {"%", "&", "%%", "&&"};
  ReadCommandParams(CommandParams, at, kSignatures[overload & 3]);
  const CommandParam& first = CommandParams[0];
  const CommandParam& last = overload >= 2 ? CommandParams[1] : CommandParams[0];
  CCOM_LOCAL_FLAG_COPY(first.index, last.index, first.bank, last.bank, toSavePoint, toChoicePoint);
}

// Opcodes 2010 to 2035: byte switches, byte values and mouse-action flags written through.
void WriteThroughCmd(CodeCursor& at, int opcode) {
  // The two shapes differ in their operands: the value group carries a value even in its form for
  // all entries, while the on/off groups then carry nothing. Reading an operand that is not there
  // would put the cursor out of step with the bytecode.
  const bool all = CommandHeader.overload == 1;
  if (opcode >= kByteValueAll && opcode <= kByteValueSave) {
    ReadCommandParams(CommandParams, at, all ? "$" : "$$");
    const int value = all ? CommandParams[0].value : CommandParams[1].value;
    if (!InRange(value, kSettingArrayLength)) return;
    WriteThroughEntries(kByteValuesOffset, all, CommandParams[0].value, static_cast<uint8_t>(value),
                        opcode - kByteValueAll);
    return;
  }
  if (!all) ReadCommandParams(CommandParams, at, "$");
  const int n = all ? 0 : CommandParams[0].value;
  const bool mouseAction = opcode >= kMouseActionOnAll;
  const int group = opcode - (mouseAction ? kMouseActionOnAll : kByteSwitchOnAll);
  // Within an on/off group the even distance is on and the odd is off, and half the distance is
  // the scope. Opcode 2013 is 3 past 2010: value 0, scope 1, so one switch goes off in the live
  // block and the special call's copy only.
  const int value = group % 2 == 0 ? 1 : 0;
  const int scope = group / 2;
  if (mouseAction) {
    WriteThroughEntries(static_cast<int>(offsetof(SaveStateBlock, mouseActionAreaEnabled)), all, n,
                        static_cast<int32_t>(value), scope);
  } else {
    WriteThroughEntries(kByteSwitchesOffset, all, n, static_cast<uint8_t>(value), scope);
  }
}

void PlaySoundCmd(CodeCursor& at, int opcode) {
  static constexpr const char* kSignatures[] = {"S", "S$", "S$$"};
  // Overloads above 2 are read like 2, which keeps the index inside the signature table.
  const int overload = std::min(CommandHeader.overload, 2);
  ReadCommandParams(CommandParams, at, kSignatures[overload]);
  const char* name = CommandParams[0].Text();
  const int a = overload >= 1 ? CommandParams[1].value : 0;
  const int b = overload >= 2 ? CommandParams[2].value : 0;
  if (opcode == kPlayBgm) {
    PlayBgm(name, 0, a, b, -1, -1);
  } else if (overload == 0) {
    PlayPcm(name, -1, 0, 0, 0);
  } else if (InRange(a, kPcmChannels)) {
    PlayPcm(name, a, 0, b, 0);
  }
}

// The switches of opcodes 1200 to 1215; only during a special call.
void CallSwitchCmd(CodeCursor& at, int opcode) {
  int from = 0, to = 0;
  switch (opcode) {
    case kWindowSwitchesOff:
    case kWindowSwitchesOn:
      // The range is read before SpecialCallActive is tested. Outside a special call the command
      // has no effect, but its operands must still be passed so that the next command starts at
      // the right byte.
      ReadRange(at, 64, &from, &to);
      if (SpecialCallActive != 0) SetCallWindowSwitches(from, to, opcode - kWindowSwitchesOff);
      return;
    case kObjectSwitchesOff:
    case kObjectSwitchesOn:
      ReadRange(at, kCallObjectSwitches, &from, &to);
      if (SpecialCallActive != 0) SetCallObjectSwitches(from, to, opcode - kObjectSwitchesOff);
      return;
    case kShakeSwitchesOff:
    case kShakeSwitchesOn:
      ReadRange(at, 4, &from, &to);
      if (SpecialCallActive != 0) SetCallShakeSwitches(from, to, opcode - kShakeSwitchesOff);
      return;
    default:
      break;
  }
  if (SpecialCallActive == 0) return;
  // From 1202 on, odd opcodes switch on and even ones off: 1209 is 7 past the base and gives 1,
  // 1210 is 8 past it and gives 0. These single switches have no operands, so leaving early above
  // them skips nothing.
  const uint8_t on = (opcode - kSelBtnSwitchOff) % 2 == 1 ? 1 : 0;
  switch (opcode) {
    case kSelBtnSwitchOff:
    case kSelBtnSwitchOn:
    case kSelBtnSwitchOff2:
    case kSelBtnSwitchOn2:
      CallSwitches.selBtn = on;
      return;
    case kShake2SwitchOff:
    case kShake2SwitchOn:
      CallSwitches.shake2 = on;
      return;
    case kSysBtnSwitchOff:
    case kSysBtnSwitchOn:
      CallSwitches.sysBtn = on;
      return;
    default:
      CallSwitches.msgWinAll = on;
      return;
  }
}

// Orders a range and tells whether it lies inside 0..count-1.
bool OrderRange(int* from, int* to, int count) {
  // A reversed pair is accepted: 5 and 2 become 2 to 5. A range that reaches outside the table is
  // refused whole and not clipped, so 1 to 4 in a table of four changes nothing.
  if (*from > *to) std::swap(*from, *to);
  return *from >= 0 && *to < count;
}

}  // namespace

// The backlog test has to come first, since it looks at the current process state and the stack,
// and both are changed at the end of this function.
void ExCallPush(int animate, int freezing) {
  // A call started from the backlog returns into it.
  KeepMsgBkOpenAtCall(BacklogOnProcStack() ? 1 : 0);
  SetMsgWinHiddenFlag(1);
  ExCallMark = 1;
  // The flag is only ever raised here; a plain EX call pushed while it is set does not lower it.
  if (freezing != 0) ExcallFreezeFlag = 1;
  // Taken before EnterSpecialCall, so it records whether a special call was already running. In
  // that case the EX call runs inside it and does not enter a second time, which would clear the
  // outer call's requests and switches.
  SpecialCallKeepFlag = SpecialCallCode != 0 ? 1 : 0;
  if (SpecialCallCode == 0) EnterSpecialCall();
  const int anim = ExCallWindowAnim(animate);
  LiveStateBlock.exCallInProgress = 1;
  // Turns the interrupt call off for the EX call; its scene and entry values are not changed.
  InterruptSwitches()[0] = 0;

  SaveTimersForExCall();
  GrpStackSave();
  BankSaveAllForExCall();
  MaskBankSaveForExcall();
  SerialPdtSlotsExcallPush();
  SerialPdtChannelsExcallPush();
  // Has to come after GrpStackSave: the stack must be set aside as the interrupted scene left it
  // before it is initialised for the call.
  GrpStackInit(1);
  HaikeiSaveForExcall();
  HaikeiBufSaveForExcall();
  SaveObjSnapshot();
  LayerShakeSaveForExcall();
  QuakeSaveForExcall();
  SetAsideChoices();

  // The steps run one per frame in this order, and the last returns to the interrupted state.
  PushCurrentProcState();
  PushProcState(kProcExCallPushStep3, nullptr);
  PushProcState(kProcExCallPushStep2, nullptr);
  SetProcState(kProcExCallPushStep1, nullptr);
  CloseSavedMsgWins(anim);
}

int WindowEraseModeNow(int mode) {
  const bool hideable = IsAnyMsgWinVisible() != 0 || IsSelBtnLive() != 0 ||
                        CurrentProcState() == kProcSelBtnObj || IsObjSpaceKeyShown() != 0;
  // The test groups as (mode is 0 or something is hideable). Mode 1 with nothing to hide becomes
  // 2, and since opcode 1000 asks for exactly 1 in the kept value, a call begun over such a screen
  // cannot request the erase.
  return mode == 0 || hideable ? mode : 2;
}

void KeepSpecialCallValues() {
  // The modes count as the menu can use them now: window erase only with something on the
  // screen that it would hide, read skip only where the game could skip at this text.
  SpecialCallKept.windowEraseMode =
      WindowEraseModeNow(LiveStateBlock.sysComState[kSysComWindowErase]);
  SpecialCallKept.readJumpMode = KeptReadJumpMode(LiveStateBlock.sysComState[kSysComReadJump]);
  SpecialCallKept.backlogOpenable = IsMsgBkAvailable();
  SpecialCallKept.skipSwitch = SkipSwitches.readSkipMode;
  SpecialCallKept.koeNumber = SavedKoe.number;
  SpecialCallKept.koeSpeaker = SavedKoe.speaker;
  SpecialCallKept.koeLayout = SavedKoe.layout;
}

void ClearCallSwitches() { CallSwitches = {}; }

void SetCallWindowSwitches(int from, int to, int value) {
  if (!OrderRange(&from, &to, 64)) return;
  for (int window = from; window <= to; ++window) {
    // MsgWinCountChange runs only for windows whose switch really changes, so repeating a command
    // does not trigger it again.
    if (CallSwitches.msgWin[window] == value) continue;
    CallSwitches.msgWin[window] = static_cast<uint8_t>(value);
    MsgWinCountChange(window);
  }
}

void SetCallObjectSwitches(int from, int to, int value) {
  if (!OrderRange(&from, &to, kCallObjectSwitches)) return;
  // The end of the fill is exclusive, hence the + 1: the whole table is 0 to 511 and ends at 512.
  std::fill(CallSwitches.objects + from, CallSwitches.objects + to + 1, value);
}

void SetCallShakeSwitches(int from, int to, int value) {
  if (!OrderRange(&from, &to, 4)) return;
  std::fill(CallSwitches.shake + from, CallSwitches.shake + to + 1, value);
}

// Only notes the request: the call does not begin inside this function. The current process state
// is replaced by kProcNop without being pushed.
void RequestCancelCall(int value) {
  PendingSpecialCall = 0;
  SpecialCallPending = 2;
  CancelCallValue = value;
  SetProcState(kProcNop, nullptr);
}

// ExcallFreezeFlag is not among the values reset here.
void InitSpecialCallCommands() {
  LoadWrite = {};
  SpecialCallRequests = {};
  SpecialCallKept = {};
  CancelCallValue = 0;
  ExCallMark = 0;
  ClearCallSwitches();
}

void ExecSpecialCallCmd(InterpContext& ctx, SceneRecord& rec, int) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  const int opcode = CommandHeader.opcode;
  const bool inCall = SpecialCallActive != 0;
  int32_t* interrupt = InterruptSwitches();
  switch (opcode) {
    case kMsgKeyWait:
      MsgPageKeyWait(ctx, 0);
      break;
    case kMsgKeyWaitAfterName:
      MsgPageKeyWait(ctx, 1);
      break;
    case kExCallPush:
      ReadCommandParams(CommandParams, at, "$");
      ExCallPush(CommandParams[0].value, 0);  // the command has no freezing form
      break;
    case kExCallPop:
      ReadCommandParams(CommandParams, at, "$$");
      ExCallPop(CommandParams[0].value, CommandParams[1].value);
      break;
    case kInterruptSet:
      ReadInterruptValues(at);
      interrupt[0] = 1;
      break;
    case kInterruptOff:
      interrupt[0] = 0;
      break;
    case kInterruptValues:
      ReadInterruptValues(at);
      break;
    case kInterruptQuery:
      // Overload 0 also copies the three values into the variables it names; the other overloads
      // read no operands. The switch goes to the register in both cases.
      if (CommandHeader.overload == 0) {
        ReadCommandParams(CommandParams, at, "%%%");
        for (int i = 0; i < 3; ++i) {
          WriteIntVar(LiveLocalVars(), interrupt[1 + i], CommandParams[i].index,
                      CommandParams[i].bank);
        }
      }
      Store() = interrupt[0];
      break;
    case kInterruptWaitKind:
      Store() = InRange(InterruptedWaitKind, 4) ? InterruptedWaitKind : 0;
      break;
    case kInterruptDisplayOn:
      if (InterruptCallActive != 0) SetMsgWinInterruptSwitch(1);
      break;
    case kInterruptDisplayOff:
      SetMsgWinInterruptSwitch(0);
      break;
    case kCancelCallNow:
      // The same condition as opcode 201 answers with, so a scenario can ask there first; when it
      // does not hold, the command does nothing.
      if (SpecialCallDeferred != 0 && PendingSpecialCall == 0) RequestCancelCall(0);
      break;
    case kCancelCallPending:
      Store() = SpecialCallDeferred != 0 && PendingSpecialCall == 0 ? 1 : 0;
      break;
    case kMouseActionRect: {
      ReadCommandParams(CommandParams, at, "$%%%%");
      const int n = CommandParams[0].value;
      // An area number out of range is reported as -1 in all four variables, so they are written
      // either way.
      int32_t rect[4] = {-1, -1, -1, -1};
      if (InRange(n, kMouseActionAreas)) {
        const MouseActionArea& area = Gameexe.program.mouseActionAreas[n];
        rect[0] = area.x1;
        rect[1] = area.y1;
        rect[2] = area.x2;
        rect[3] = area.y2;
      }
      for (int i = 0; i < 4; ++i) {
        WriteIntVar(LiveLocalVars(), rect[i], CommandParams[1 + i].index,
                    CommandParams[1 + i].bank);
      }
      break;
    }
    case kMouseActionEnabled:
      ReadCommandParams(CommandParams, at, "$");
      if (InRange(CommandParams[0].value, kMouseActionAreas)) {
        Store() = LiveStateBlock.mouseActionAreaEnabled[CommandParams[0].value];
      }
      break;
    case kMouseActionOn:
    case kMouseActionOff: {
      const bool all = CommandHeader.overload == 1;
      if (!all) ReadCommandParams(CommandParams, at, "$");
      SetLiveMouseAction(all, all ? 0 : CommandParams[0].value, opcode == kMouseActionOn ? 1 : 0);
      break;
    }
    case kPlayBgm:
    case kPlayPcm:
      PlaySoundCmd(at, opcode);
      break;
    case kWbCallReturn:
    case kCancelCallReturn:
    case kSystemCallReturn:
      // Opcodes 300, 301 and 302 map to kFarCallWindowButton and the two values after it, which
      // requires those far-call kinds to stay consecutive in this order. The return commands leave
      // the function directly: the write to rec.cur at the end would overwrite the position the
      // return has set with the one after this command.
      ReturnFromSpecialCall(opcode - kWbCallReturn + kFarCallWindowButton, ctx, rec);
      return;
    case kMouseActionCallReturn:
      ReturnFromSpecialCall(kFarCallMouseAction, ctx, rec);
      return;
    case kInterruptReturn:
      ReturnFromInterruptCall(ctx, rec);
      return;
    case kLoadCallReturn:
      ReturnFromLoadCall(ctx, rec);
      return;
    case kExAfterCallReturn:
      ReturnFromExAfterCall(ctx, rec);
      return;
    case kCallKind: {
      int32_t kind = 0;
      if (RunningCallKind(&kind)) Store() = kind;
      break;
    }
    case kLoadFromChoice:
      Store() = LoadCameFromChoice;
      break;
    case kExAfterReasonQuery:
      Store() = ExAfterReason;
      break;
    case kBoxOk:
    case kBoxOkCancel:
    case kBoxYesNo:
    case kBoxYesNoCancel:
      MessageBoxCmd(at);
      break;
    case kEraseAfterCall:
      if (inCall && SpecialCallKept.windowEraseMode == 1) SpecialCallRequests.eraseWindows = 1;
      break;
    case kBacklogAfterCall:
      if (inCall && SpecialCallKept.backlogOpenable != 0) SpecialCallRequests.openBacklog = 1;
      break;
    case kSkipOnAfterCall:
    case kSkipOffAfterCall:
      // Both requests depend on the mode kept at the call's start, not on the present one. A later
      // request replaces an earlier one, as on (1) and off (2) share one field.
      if (inCall && SpecialCallKept.readJumpMode == 1) {
        SpecialCallRequests.skipSwitch = opcode == kSkipOnAfterCall ? 1 : 2;
      }
      break;
    case kSkipBeforeCall:
      Store() = SpecialCallKept.skipSwitch;
      break;
    case kLoadWriteSet:
      if (CommandHeader.overload == 1) {
        ReadCommandParams(CommandParams, at, "$$$");
        LoadWrite = {CommandParams[0].value, CommandParams[1].value, CommandParams[2].value};
      } else {
        ReadCommandParams(CommandParams, at, "$");
        // The short form changes only the enable flag, so an index and value set earlier stay
        // ready to be enabled again.
        LoadWrite.enabled = CommandParams[0].value;
      }
      break;
    case kSceneTopQuery:
      Store() = SceneTopFlag;
      break;
    default:
      // Numbers in the gaps between the groups, such as 2006 or 2023, reach the last branch and
      // raise UnhandledCommandFlag, with rec.cur still at the first operand byte.
      if (opcode >= kWindowSwitchesOff && opcode <= kSelBtnSwitchOn2) {
        CallSwitchCmd(at, opcode);
      } else if (opcode >= kLocalFlagCopyAll && opcode <= kLocalNameCopySave) {
        LocalCopy(at, opcode);
      } else if ((opcode >= kByteSwitchOnAll && opcode <= kByteSwitchOffSave) ||
                 (opcode >= kByteValueAll && opcode <= kByteValueSave) ||
                 (opcode >= kMouseActionOnAll && opcode <= kMouseActionOffSave)) {
        WriteThroughCmd(at, opcode);
      } else {
        UnhandledCommandFlag = 1;
        return;
      }
      break;
  }
  // The one place where an ordinary command moves the scene on. A new command must read every
  // operand through the cursor before it gets here, even if it then decides to do nothing.
  rec.cur = at.pos;
}

}  // namespace sf
