// Module 1:4's message-window settings (400-481): each window's positions, frame, attribute,
// open and close animations and display switch, the system frame type and attribute, and the
// enable and mode tables of the window buttons.

#include "text/msg_windows.h"

#include <cstdint>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "config/gameexe_program.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/msg_key_wait.h"

namespace sf {

namespace {

constexpr int kErrorBeepSe = 3;
constexpr int kWakuNumbers = 8;
constexpr int kAttrModes = 3;
constexpr int kExBtnCount = kWindowButtonExtraCount;
constexpr int kAnmTimeMin = 100;
constexpr int kAnmTimeMax = 10000;
constexpr int kAnmTimeDefault = 500;

// ◆確認：SET_WINDOW_EXBTN_ON / _OFF / _MOD, and the hints that name the commands whose change
// lasts past the special call.
constexpr char kExBtnOnNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "FSET_WINDOW_EXBTN_ON";
// The literal is cut after \x94 and \x81 because F is also a hex digit: a hex escape takes in
// every hex digit that follows, so "\x94F" written in one piece would be a single, different
// escape.
constexpr char kExBtnOffNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "FSET_WINDOW_EXBTN_OFF";
constexpr char kExBtnModNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "FSET_WINDOW_EXBTN_MOD";
// The command argument must be a string literal, since it is joined to its neighbours by literal
// concatenation. The cut before the f keeps that letter out of the hex escape in front of it.
#define SF_EXBTN_HINT(command)                                                                     \
  "\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x82\xA9\x82\xE7\x96\xDF\x82\xC1\x82\xBD\x8D\xDB\x82\xC9\x95" \
  "\xCF\x8DX\x8F\xF3\x91\xD4\x82\xF0\x94\xBD\x89"                                                  \
  "f\x82\xB5\x82\xBD\x82\xA2\x8F\xEA\x8D\x87\x82\xCD " command                                     \
  " \x82\xF0\x82\xB2\x97\x98\x97p\x89\xBA\x82\xB3\x82\xA2"
constexpr char kExBtnOnHint[] = SF_EXBTN_HINT("CCOM_SET_WINDOW_EXBTN_ON");
constexpr char kExBtnOffHint[] = SF_EXBTN_HINT("CCOM_SET_WINDOW_EXBTN_OFF");
#undef SF_EXBTN_HINT

// Range tests are unsigned: a negative number fails them as well.
bool Below(int value, int count) {
  return static_cast<unsigned>(value) < static_cast<unsigned>(count);
}
bool ValidWindow(int window) { return Below(window, kMsgWinCount); }

// Reads the shared parameter array, so the value belongs to the current command once
// ReadSysCmdParams has run.
int P(int i) { return CommandParams[i].value; }

// For a parameter read as a variable (%), where the bank and index say where the result goes and
// the value field plays no part.
void WriteVar(int i, int32_t value) {
  WriteIntVar(LiveLocalVars(), value, CommandParams[i].index, CommandParams[i].bank);
}

// The window of the first parameter, or null when out of range.
MsgWinState* WindowParam(SceneRecord& rec, const char* signature) {
  // The list is read before the window is tested, so a bad window number still has its remaining
  // parameters read. Callers may use P(1) and up after this returns.
  ReadSysCmdParams(rec, signature);
  return ValidWindow(P(0)) ? &MsgWinStates[P(0)] : nullptr;
}

// The frame images follow a frame change and the open windows are drawn again.
void FrameChanged() {
  // The images are loaded first, so that the redraw asked for next finds the frame now in use.
  LoadUsedWakuSets();
  InvalidateOpenMsgWins();
}

void SetWakuMod(SceneRecord& rec, const char* signature, int value) {
  MsgWinState* state = WindowParam(rec, signature);
  if (state == nullptr) return;
  state->wakuMod = value;
  FrameChanged();
}

// 400 and 403: a position read into the three variables.
void GetPos(SceneRecord& rec, void (*get)(int, int*, int*, int*)) {
  // The getter is passed in because both commands share one layout: window number, then variables
  // for mode, x and y. With a bad window the three variables keep their values.
  ReadSysCmdParams(rec, "$%%%");
  if (!ValidWindow(P(0))) return;
  int mode = 0, x = 0, y = 0;
  get(P(0), &mode, &x, &y);
  WriteVar(1, mode);
  WriteVar(2, x);
  WriteVar(3, y);
}

// The window laid out again; after a base-position change it moves to that place.
void Relayout(int window, int toBase) {
  // The range test sits here because 402 and 405 arrive with a window number they have not tested
  // themselves.
  if (ValidWindow(window)) UpdateMsgWinGeometryNow(window, toBase);
}

// Expects an opcode from 400 to 405, which ExecSysCmd400 ensures; the default branch therefore
// stands for 405 alone. The frame and attribute handlers below rely on the same arrangement.
void ExecPositionCmd(SceneRecord& rec, int opcode) {
  switch (opcode) {
    case 400:
      GetPos(rec, GetMsgWinMovePos);
      return;
    case 401:
      ReadSysCmdParams(rec, "$$$$");
      if (!ValidWindow(P(0))) return;
      // The script order is window, mode, x, y, as GetPos writes it back. This setter takes the
      // mode before the window, while the one in 404 takes the mode last, so the two argument
      // lists are not interchangeable.
      SetMsgWinMovePos(P(1), P(0), P(2), P(3));
      Relayout(P(0), 0);
      return;
    case 402:
      ReadSysCmdParams(rec, "$");
      ResetMsgWinMovePos(P(0));
      Relayout(P(0), 0);
      return;
    case 403:
      GetPos(rec, GetMsgWinBasePos);
      return;
    case 404:
      ReadSysCmdParams(rec, "$$$$");
      if (!ValidWindow(P(0))) return;
      SetMsgWinBasePos(P(0), P(2), P(3), P(1));
      Relayout(P(0), 1);
      // The 1 asks for the move to the base place; the move-position commands above pass 0.
      return;
    default:  // 405
      ReadSysCmdParams(rec, "$");
      ResetMsgWinBasePos(P(0));
      Relayout(P(0), 1);
      return;
  }
}

void ExecFrameCmd(SceneRecord& rec, int opcode) {
  switch (opcode) {
    case 410:
      SetStoreRegister(SystemSave.windowFrameType);
      return;
    case 411:
      ReadSysCmdParams(rec, "$");
      SysComSetWindowFrameFromInterpreter(P(0));
      return;
    case 412: {
      const MsgWinState* state = WindowParam(rec, "$");
      // A bad window number answers 0 here, whereas 414 leaves the store register as it was.
      SetStoreRegister(state != nullptr ? state->wakuNo : 0);
      return;
    }
    case 413: {
      MsgWinState* state = WindowParam(rec, "$$");
      // Frame numbers 0 to 7 are accepted. Anything else returns before FrameChanged, so no images
      // are reloaded for a refused value.
      if (state == nullptr || !Below(P(1), kWakuNumbers)) return;
      state->wakuNo = P(1);
      FrameChanged();
      return;
    }
    case 414: {
      const MsgWinState* state = WindowParam(rec, "$");
      if (state != nullptr) SetStoreRegister(state->wakuMod);
      return;
    }
    case 415:
    case 416:
      // The opcode carries the value: 415 stores 0 and 416 stores 1.
      SetWakuMod(rec, "$", opcode - 415);
      return;
    default:  // 417
      SetWakuMod(rec, "$$", P(1) != 0 ? 1 : 0);
      return;
  }
}

// Takes the result of WindowParam directly, so null means a bad window and is ignored. Modes 0 to
// 2 are stored; another value changes nothing and causes no redraw.
void SetAttrMod(MsgWinState* state, int mode) {
  if (state == nullptr || !Below(mode, kAttrModes)) return;
  state->attrMod = mode;
  InvalidateOpenMsgWins();
}

void ExecAttrCmd(SceneRecord& rec, int opcode) {
  // A reference to the array, not a copy: the writes of 421 go straight into the system save
  // record.
  int32_t(&system)[5] = SystemSave.windowAttr;
  switch (opcode) {
    case 420:
      ReadSysCmdParams(rec, "%%%%%");
      for (int i = 0; i < 5; ++i) WriteVar(i, system[i]);
      return;
    case 421:
      ReadSysCmdParams(rec, "$$$$$");
      for (int i = 0; i < 5; ++i) system[i] = P(i);
      InvalidateOpenMsgWins();
      return;
    case 422: {
      const MsgWinState* state = WindowParam(rec, "$%%%%%");
      if (state == nullptr) return;
      // Parameter 0 is the window, so attr[0] to attr[3] go to parameters 1 to 4 and the separate
      // attrMode field goes to parameter 5.
      for (int i = 0; i < 4; ++i) WriteVar(i + 1, state->attr[i]);
      WriteVar(5, state->attrMode);
      return;
    }
    case 423:
      if (WindowParam(rec, "$$$$$$") == nullptr) return;
      SetMsgWinAttr(P(0), P(1), P(2), P(3), P(4), P(5));
      InvalidateOpenMsgWins();
      return;
    case 424: {
      const MsgWinState* state = WindowParam(rec, "$");
      if (state != nullptr) SetStoreRegister(state->attrMod);
      return;
    }
    case 425:
    case 426:
    case 427:
      // 425, 426 and 427 stand for modes 0, 1 and 2.
      SetAttrMod(WindowParam(rec, "$"), opcode - 425);
      return;
    default: {  // 428
      // The window is fetched in a statement of its own because P(1) holds this command's mode
      // only after WindowParam has read the list. As two arguments of one call, their order of
      // evaluation would not be fixed.
      MsgWinState* state = WindowParam(rec, "$$");
      SetAttrMod(state, P(1));
      return;
    }
  }
}

// The get, enable and disable opcodes of the single buttons, from their first opcode.
struct ButtonSwitch {
  int first;
  int button;
};
constexpr ButtonSwitch kButtonSwitches[] = {
    {430, kWindowButtonMove},
    {435, kWindowButtonAutoMode},
    {440, kWindowButtonClear},
    {445, kWindowButtonReadJump},
};

// During a special call the change is undone by the return: debug mode says so.
void NoteExBtnChange(const char* note, const char* hint) {
  // Needs both an active special call and debug mode; otherwise neither the message nor the beep
  // is made.
  if (SpecialCallActive == 0 || DebugModeFlag == 0) return;
  DebugMsgReport(note, hint, kDebugMsgNote, kDebugMsgNoCategory);
  DebugMsgEngine.beep(kErrorBeepSe);
}

// 456, 457 and 459 (overload 0 one button, 1 all eight): the enable value is fixed, the mode
// is the last parameter. A button index out of range changes nothing, but the note is made.
void SetExBtnTable(SceneRecord& rec, uint8_t* table, int overload, const char* one, const char* all,
                   int fixedValue, const char* note, const char* hint) {
  if (overload > 1) {
    UnhandledCommandFlag = 1;
    return;
  }
  const char* signature = overload == 0 ? one : all;
  if (*signature != '\0') ReadSysCmdParams(rec, signature);
  // A negative fixedValue means the value comes from the script. For 459, overload 0 with (2, 5)
  // sets button 2 to mode 5, while overload 1 with (5) sets every extra button to mode 5, so the
  // value moves from P(1) to P(0).
  const int value = fixedValue >= 0 ? fixedValue : P(overload == 0 ? 1 : 0);
  // The value is held to the same bound as the button index, which also keeps the narrowing to
  // uint8_t from losing anything.
  if (Below(value, kExBtnCount)) {
    if (overload == 1) {
      for (int i = 0; i < kExBtnCount; ++i) table[kWindowButtonExtra0 + i] = uint8_t(value);
    } else if (Below(P(0), kExBtnCount)) {
      table[kWindowButtonExtra0 + P(0)] = uint8_t(value);
    }
  }
  NoteExBtnChange(note, hint);
}

void ExecButtonCmd(SceneRecord& rec, int opcode) {
  uint8_t* use = LiveStateBlock.windowButtonUse;
  uint8_t* mode = LiveStateBlock.windowButtonMode;
  const int overload = CommandHeader.overload;
  for (const ButtonSwitch& s : kButtonSwitches) {
    // Each row covers three opcodes: get, enable, disable. With first at 435, 435 reads the
    // auto-mode flag, 436 sets it to 1 and 437 to 0. 438 and 439 match no row and end in the
    // switch below as unhandled.
    if (opcode < s.first || opcode > s.first + 2) continue;
    if (opcode == s.first) {
      SetStoreRegister(use[s.button]);
    } else {
      use[s.button] = opcode == s.first + 1 ? 1 : 0;
    }
    return;
  }
  switch (opcode) {
    case 450:
      SetStoreRegister(use[kWindowButtonBacklog]);
      return;
    case 451:
    case 452:
      // The backlog button and its left and right parts are switched together, so 450 can answer
      // for the group from the first flag.
      for (int b : {kWindowButtonBacklog, kWindowButtonBacklogLeft, kWindowButtonBacklogRight}) {
        use[b] = opcode == 451 ? 1 : 0;
      }
      return;
    case 455:
    case 458:
      ReadSysCmdParams(rec, "$");
      if (Below(P(0), kExBtnCount)) {
        // 455 reads the enable table and 458 the mode table. An index out of range leaves the
        // store register unchanged.
        SetStoreRegister((opcode == 455 ? use : mode)[kWindowButtonExtra0 + P(0)]);
      }
      return;
    case 456:
      SetExBtnTable(rec, use, overload, "$", "", 1, kExBtnOnNote, kExBtnOnHint);
      return;
    case 457:
      SetExBtnTable(rec, use, overload, "$", "", 0, kExBtnOffNote, kExBtnOffHint);
      return;
    case 459:
      SetExBtnTable(rec, mode, overload, "$$", "$", -1, kExBtnModNote, nullptr);
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

// The animation values of a window: the mode and time of opening and of closing.
int32_t MsgWinState::*const kAnmModes[2] = {&MsgWinState::openAnmMod, &MsgWinState::closeAnmMod};
// Index 0 is opening and 1 is closing in both tables, which lets one body in ExecAnmCmd serve both
// directions.
int32_t MsgWinState::*const kAnmTimes[2] = {&MsgWinState::openAnmTime, &MsgWinState::closeAnmTime};

// 460, 461, 470 and 471: overload 0 one window, 1 every window.
bool OneOrAll(SceneRecord& rec, int* window) {
  // False means the caller has nothing more to do, either because the overload is unknown and
  // flagged unhandled or because the window is out of range. On true, a window of -1 stands for
  // every window.
  const int overload = CommandHeader.overload;
  if (overload > 1) {
    UnhandledCommandFlag = 1;
    return false;
  }
  *window = -1;
  if (overload == 1) return true;
  ReadSysCmdParams(rec, "$");
  *window = P(0);
  // A negative number from the script fails this test, so it cannot reach the callers and be taken
  // for the -1 that means every window.
  return ValidWindow(*window);
}

void ExecAnmCmd(SceneRecord& rec, int opcode) {
  int window = -1;
  switch (opcode) {
    case 460:
    case 461:
      if (!OneOrAll(rec, &window)) return;
      if (window < 0) {
        SetMsgWinAnmOverrideAll(opcode == 460 ? 1 : 0);
      } else {
        MsgWinStates[window].anmUse = opcode == 460 ? 1 : 0;
      }
      return;
    case 470:
    case 471:
      if (!OneOrAll(rec, &window)) return;
      if (window < 0) {
        // The second argument picks the animation through the opcode: 0 for 470, 1 for 471.
        ResetMsgWinAnmAll(opcode - 470);
      } else {
        ResetMsgWinAnm(window, opcode - 470);
      }
      return;
    case 472: {
      const MsgWinState* state = WindowParam(rec, "$");
      SetStoreRegister(state != nullptr ? state->anmUse : 0);
      return;
    }
    case 473: {
      MsgWinState* state = WindowParam(rec, "$$");
      if (state != nullptr) state->anmUse = P(1) != 0 ? 1 : 0;
      return;
    }
    default:
      break;
  }
  // 462 to 469: mode get and set, time get and set, for opening then closing.
  const int close = opcode >= 466 ? 1 : 0;
  // Opcodes 462 to 465 are opening and 466 to 469 closing; the row is 0 get mode, 1 set mode, 2
  // get time, 3 set time. For example 467 gives close 1 and row 5 % 4 = 1, so it sets the closing
  // mode.
  const int row = (opcode - 462) % 4;
  if (row == 0 || row == 2) {
    const MsgWinState* state = WindowParam(rec, "$");
    // With a bad window the mode query answers 0, but the time query leaves the store register
    // alone.
    if (row == 0) {
      SetStoreRegister(state != nullptr ? state->*kAnmModes[close] : 0);
    } else if (state != nullptr) {
      SetStoreRegister(state->*kAnmTimes[close]);
    }
    return;
  }
  MsgWinState* state = WindowParam(rec, "$$");
  if (state == nullptr) return;
  if (row == 1) {
    state->*kAnmModes[close] = P(1);
  } else {
    const int ms = P(1);
    // A time outside the range is replaced by the default, not clamped to the nearer end: 100 and
    // 10000 are kept, while 99 and 10001 both become 500.
    state->*kAnmTimes[close] = ms >= kAnmTimeMin && ms <= kAnmTimeMax ? ms : kAnmTimeDefault;
  }
}

void ExecDispSwitchCmd(SceneRecord& rec, int opcode) {
  int window = -1;
  if (!OneOrAll(rec, &window)) return;
  const int on = opcode == 480 ? 1 : 0;
  if (window < 0) {
    SetMsgWinDispSwitchAll(on);
  } else {
    SetMsgWinDispSwitch(window, on);
  }
}

// The rows with a form for one window or button (overload 0) and one for all (overload 1).
bool HasOneOrAllForms(int opcode) {
  // Lists the opcodes that may carry a nonzero overload. Overloads above 1 are still refused
  // later, in OneOrAll or SetExBtnTable, so a new row here needs a handler that tests its
  // overload.
  switch (opcode) {
    case 456:
    case 457:
    case 459:
    case 460:
    case 461:
    case 470:
    case 471:
    case 480:
    case 481:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The overload is tested before any handler runs, so a form that does not exist is flagged without
// reading parameters. Numbers between the groups, such as 406 or 429, are flagged at the end,
// while gaps inside 430 to 459 are caught by ExecButtonCmd.
void ExecSysCmd400(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (CommandHeader.overload != 0 && !HasOneOrAllForms(opcode)) {
    UnhandledCommandFlag = 1;
  } else if (opcode >= 400 && opcode <= 405) {
    ExecPositionCmd(rec, opcode);
  } else if (opcode >= 410 && opcode <= 417) {
    ExecFrameCmd(rec, opcode);
  } else if (opcode >= 420 && opcode <= 428) {
    ExecAttrCmd(rec, opcode);
  } else if (opcode >= 430 && opcode <= 459) {
    ExecButtonCmd(rec, opcode);
  } else if (opcode >= 460 && opcode <= 473) {
    ExecAnmCmd(rec, opcode);
  } else if (opcode == 480 || opcode == 481) {
    ExecDispSwitchCmd(rec, opcode);
  } else {
    UnhandledCommandFlag = 1;
  }
}

}  // namespace sf
