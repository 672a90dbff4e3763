/*
 * Carries out the script commands of the message windows: line breaks, key waits, clears, colours,
 * sizes, speed, faces, text position and the set overrides. ExecMsgCmd switches on the opcode in
 * CommandHeader; the overload decides which operands are read into the shared CommandParams, and a
 * helper then works on the window's entries in MsgWinStates and MsgWinWorks. Operands have to be
 * read before P is used, and reading moves the scene's position past them. Commands that need a
 * window either stop the scene on a bad one, through CurrentWindow, or quietly do nothing.
 * MsgPageKeyWait is a second entry point with the same wait helpers.
 */
#include "text_commands/msg_cmd.h"

#include <algorithm>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"
#include "text_commands/msg_printer.h"
#include "text_commands/multi_msg.h"

namespace sf {

namespace {

constexpr int kCursorImages = 32;
constexpr int kDesignSets = 8;
constexpr int kMinSpeed = 10;
constexpr int kMaxSpeed = 1000;
// The name indent state of a line begun without a name.
constexpr int kNameIndentNone = 2;

// ■ＥＲＲ：SYSBTN_OPEN / 特殊コール中は SYSBTN_OPEN は使用できません (and the same for CLOSE)
constexpr char kSysBtnOpenError[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSYSBTN_OPEN";
constexpr char kSysBtnCloseError[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSYSBTN_CLOSE";
constexpr char kSysBtnOpenRefused[] =
    "\x93\xc1\x8e\xea\x83R\x81[\x83\x8b\x92\x86\x82\xcd SYSBTN_OPEN \x82\xcd\x8eg\x97p\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";
constexpr char kSysBtnCloseRefused[] =
    "\x93\xc1\x8e\xea\x83R\x81[\x83\x8b\x92\x86\x82\xcd SYSBTN_CLOSE \x82\xcd\x8eg\x97p\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

// Gives a reference into the live variables, so assigning to the call is how a command returns its
// result to the script.
int32_t& StoreRegister() { return LiveLocalVars().storeRegister; }

// The cursor is bounded by the end of the bytecode, and its new position goes back to the scene;
// without that the operands would be run into as code.
void ReadParams(SceneRecord& rec, const char* signature) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  rec.cur = at.pos;
}

// Means something only when the signature just read covers parameter i, which is why callers look
// at the overload first.
int P(int i) { return CommandParams[i].value; }

// The current window, or the window error: reported in debug mode, and the scene stops.
bool CurrentWindow(const InterpContext& ctx, SceneRecord& rec, int* window) {
  // window is written on success alone, so callers must return at once on false.
  if (ValidWindow(ctx.msgWindow)) {
    *window = ctx.msgWindow;
    return true;
  }
  DebugMsgReport(kBadMsgWindowText, nullptr, kDebugMsgError, kDebugMsgNoCategory);
  rec.stop = 1;
  return false;
}

// One frame is shown before the scenario goes on.
void ShowOneFrame() { EnterPrinterWait(kProcDisp); }

void CloseSavePointText() {
  // During a special call the save point's text state is left as it is.
  if (SpecialCallActive == 0) SavePointImage.savePointInfo.textClosed = 1;
}

// The speaker forgotten and a ruby base in progress dropped: of the window, or of every window
// for -1.
void ForgetSpeakerAndRuby(int window) {
  ResetMsgWinNameState(window);
  // The number is compared in a loop instead of used as an index, because callers pass the current
  // window before checking it; one outside the table then matches no entry.
  for (int w = 0; w < kMsgWinCount; ++w) {
    if (window == -1 || w == window) MsgWinStates[w].rubyMode = 0;
  }
}

// The printer's per-page message-kind state.
void ClearPageKindState(MsgWinWork& work) {
  work.kindBreakRequest = work.msgKind = work.msgKindPrevious = 0;
}

// Before every key wait of the module. Text waits now, so a mouse resting in auto mode may hide.
void WaitPrologue() {
  RequestCursorHide();
  SkipStopMark = 0;
  // Only 1 moves on to 2; other states stay, so a second wait in a row changes nothing.
  if (LiveStateBlock.readTextState == 1) LiveStateBlock.readTextState = 2;
  SkipInputsChanged = 1;
}

// The line break before a key wait, unless the key-wait cursor still fits on the line.
void KeyWaitLineBreak(int window, int cursor) {
  MsgWinState& state = MsgWinStates[window];
  MsgWinWork& work = MsgWinWorks[window];
  // With a pitch of 24 and a buffer 600 wide, a cursor at x 576 still fits (576 + 24 = 600) and
  // the line is kept; at 577 it breaks. A cursor number outside 0 to 31 breaks the line in any
  // case.
  if (cursor >= 0 && cursor < kCursorImages &&
      state.textX + work.layout.pitchX <= work.layout.bufWidth) {
    return;
  }
  // Tells a following line-break command that the break has been made. MsgLineBreakCmd sees the
  // flag and does not move down a second time.
  work.lineKeepIndent = 1;
  state.textX = state.lineStartX;
  state.textY += work.layout.pitchY;
  BreakMsgWinRubyLine(window);
  // The position has moved in either mode; the entries in the text log, the message store and the
  // backlog are made in debug mode alone.
  if (DebugModeFlag == 0) return;
  AppendTextLogNewline();
  AppendMsgStoreOfWin(window, 3, state.textX, state.textY, state.mojiSize, 0, 0, -1, -1, -1, 0);
  FsMsgBkAppendCharOfWin(window, state.mojiSize, 0, 3, 0);
}

bool KeyWaitWanted(bool pageEnd) {
  // Skipping cancels the wait. Otherwise a page end waits, while a wait inside a page is passed
  // over in speed mode 2 unless a voice has been started.
  return SkipActive == 0 && (pageEnd || MessageSpeedMode != 2 || KoePlayer.started != 0);
}

void MsgKeyWaitCmd(InterpContext& ctx, int opcode) {
  const bool pageEnd = opcode == 207;
  WaitPrologue();
  // Runs before the window is checked, which ForgetSpeakerAndRuby allows for.
  if (pageEnd) ForgetSpeakerAndRuby(ctx.msgWindow);
  const int window = ctx.msgWindow;
  if (!ValidWindow(window)) return;
  KeyWaitLineBreak(window, pageEnd ? LiveStateBlock.keyWaitPCursor : LiveStateBlock.keyWaitRCursor);
  if (KeyWaitWanted(pageEnd)) {
    MsgWinWorks[window].keyWaited = 1;
    EnterMsgKeyWait(ctx, pageEnd ? 1 : 0, 0);
  } else {
    // Without a wait nothing would hold the scene while the voice plays, so it is stopped here.
    StopKoe(1, 0);
  }
  // Opcodes 205 and 206 wait inside the page and end here. For 207 the page is marked as finished
  // and its backlog page committed, whether or not a wait was entered.
  if (!pageEnd) return;
  MsgWinStates[window].pageEndPending = 1;
  CloseSavePointText();
  CommitFsMsgBkPage(0);
}

void MsgLineBreakCmd(const InterpContext& ctx, SceneRecord& rec, int opcode) {
  int window = 0;
  // Done before the window is checked, so it takes place even when the command then stops on a bad
  // window.
  StartNewMsgPage(0, 1);
  if (!CurrentWindow(ctx, rec, &window)) return;
  MsgWinState& state = MsgWinStates[window];
  MsgWinWork& work = MsgWinWorks[window];
  // Opcodes 3 and 202 drop the indent of the line; 201 keeps it.
  const bool resetIndent = opcode == 3 || opcode == 202;
  if (resetIndent) {
    state.lineStartX = 0;
    work.layout.nameState = kNameIndentNone;
  }
  // The next line needs its own height below the new position. With pitch 30, size 24 and a buffer
  // 120 high, y 60 passes (30 + 60 + 24 = 114), but y 90 gives 144: the position stays and a page
  // end is forced.
  if (work.layout.pitchY + state.textY + state.mojiSize > work.layout.bufHeight) {
    work.forcePageEnd = 1;
  } else {
    // A plain break happens only if none was made already. After a key wait that broke the line,
    // just x is corrected, and only when the indent was dropped; after a restarted line nothing
    // moves. Both flags are then used up.
    if (work.lineRestarted == 0 && work.lineKeepIndent == 0) {
      BreakMsgWinLine(window, 1, 1);
    } else if (work.lineRestarted == 0 && resetIndent) {
      state.textX = state.lineStartX;
      BreakMsgWinRubyLine(window);
    }
    work.lineRestarted = work.lineKeepIndent = 0;
  }
  ClearPageKindState(work);
}

// -1 keeps the configured colour, -2 or any other value outside 0..255 the current one.
void SetColourIndex(int32_t* colour, int value, int configured) {
  if (value == -1) {
    *colour = configured;
  } else if (value >= 0 && value <= 255) {
    *colour = value;
  }
}

void SetMsgWinColorCmd(const InterpContext& ctx, int overload) {
  const int window = ctx.msgWindow;
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  // Overload 0 gives both colours, overload 1 the text colour alone, and the rest give none. A
  // colour that is not given returns to the configured one instead of keeping its current value.
  if (overload <= 1) {
    SetColourIndex(&state.mojiColor, P(0), settings.colorIndices[0]);
  } else {
    state.mojiColor = settings.colorIndices[0];
  }
  if (overload == 0) {
    SetColourIndex(&state.shadowColor, P(1), settings.colorIndices[1]);
  } else {
    state.shadowColor = settings.colorIndices[1];
  }
}

void SetMsgSpeedCmd(int overload) {
  MsgSpeedOverrideRecord& speed = MsgSpeedOverride;
  // Overload 1 takes the override away by storing 0. The clamp below keeps a given speed from
  // producing that value: 5 becomes 10 and 5000 becomes 1000.
  if (overload == 1) {
    speed.ms = 0;
    return;
  }
  speed.ms = std::clamp(P(0), kMinSpeed, kMaxSpeed);
  speed.force = overload == 0 ? 0 : P(1);
  speed.reserved = overload == 3 ? P(2) : 1;
}

void SelectMsgWinCmd(InterpContext& ctx, int overload) {
  const int window = overload == 0 ? P(0) : 0;
  // A number outside the table leaves the current window selected, without a report.
  if (!ValidWindow(window)) return;
  const int previous = ctx.msgWindow;
  ctx.msgWindow = window;
  // Comes before the comparison with the previous window, so selecting the same window again also
  // resets its name state while namaeIndex is -1.
  if (MsgWinWorks[window].namaeIndex == -1) ResetMsgWinNameState(window);
  if (window == previous) return;
  CloseSavePointText();
  CommitFsMsgBkPage(0);
  MsgWinOpenWait = 1;
}

// The windows of a clear command: the current one without a list, else each listed window (-1
// the current one) after the opening bracket, read one by one.
template <typename Each>
void ForListedWindows(const InterpContext& ctx, SceneRecord& rec, Each each) {
  const int count = CommandHeader.argCount;
  if (count <= 0) {
    // The current window goes out unchecked, like the listed ones, so each must test the number
    // itself.
    each(ctx.msgWindow, true);
    return;
  }
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  // Steps over the bracket, which the parameter reader is not asked to handle.
  if (!at.AtEnd()) ++at.pos;
  // Stops at the count or at the end of the bytecode, whichever comes first. With window 2
  // current, the list 0, -1, 3 calls each with 0, 2 and 3.
  for (int i = 0; i < count && !at.AtEnd(); ++i) {
    CommandParam slot;
    ReadMoreCommandParams({&slot, 1}, at, "$@");
    FreeCommandParams(1, &slot);
    each(slot.value == -1 ? ctx.msgWindow : slot.value, false);
  }
  ReadMoreCommandParams({}, at, "");
  rec.cur = at.pos;
}

void BeginClearCmd(const InterpContext& ctx) {
  // The backlog page is committed before the speaker or a window is touched, so it is taken from
  // the page as it stood.
  CloseSavePointText();
  CommitFsMsgBkPage(0);
  ForgetSpeakerAndRuby(ctx.msgWindow);
}

void EndClearCmd() {
  StopKoe(1, 0);
  MsgPageCharCount = 0;
  ClearMsgTextLog();
}

bool HasPendingClear(int window) { return MsgWinWorks[window].clearState != 0; }

void MsgClearCloseCmd(const InterpContext& ctx, SceneRecord& rec) {
  BeginClearCmd(ctx);
  bool stored = false;
  ForListedWindows(ctx, rec, [&](int window, bool alone) {
    if (!ValidWindow(window)) return;
    MsgWinState& state = MsgWinStates[window];
    MsgWinWork& work = MsgWinWorks[window];
    // At most one window per command asks for the backlog store: the first that is in use and has
    // no clear pending. It has to be worked out here, because the clear state set below would make
    // the window look pending.
    const bool storeFirst = !stored && work.used != 0 && !HasPendingClear(window);
    // The current window alone is cleared step by step, and in a special call it skips the store;
    // listed windows go through StartMsgWinPage, which is told whether to store.
    if (alone) {
      state.clearMode = 2;
      work.nameSetThisPage = work.lineKeepIndent = 0;
      ResetMsgWinTextPos(window);
      work.pageBreak = 1;
      work.lineRestarted = work.lineKeepIndent = 0;
      if (SpecialCallActive == 0 && storeFirst) MsgBkStoreAll(0);
      work.clearState = 2;
      NoteMsgWinTransition(work);
    } else {
      StartMsgWinPage(window, 1, storeFirst ? 1 : 0);
    }
    if (storeFirst) stored = true;
    // Dropping the request is what sets this command apart from the plain clear. The transition is
    // noted again because the state has changed once more.
    work.requested = 0;
    NoteMsgWinTransition(work);
  });
  EndClearCmd();
  ShowOneFrame();
}

void MsgRequestClearCmd(const InterpContext& ctx, SceneRecord& rec) {
  BeginClearCmd(ctx);
  ForListedWindows(ctx, rec, [&](int window, bool) {
    if (!ValidWindow(window)) return;
    // Only marks the page to be cleared: the clear state and the request are not touched and no
    // frame is shown, unlike MsgClearCloseCmd.
    MsgWinStates[window].clearMode = 2;
    MsgWinWorks[window].nameSetThisPage = MsgWinWorks[window].lineKeepIndent = 0;
  });
  EndClearCmd();
}

void SetMsgFaceCmd(const InterpContext& ctx, SceneRecord& rec, int overload) {
  int window = 0;
  if (!CurrentWindow(ctx, rec, &window)) return;
  char name[256] = {};
  // The suffix split below works in the buffer it is given, so it gets a bounded copy and the
  // parameter's own text stays whole.
  StrCopy(name, CommandParams[0].Text(), sizeof name);
  const int face = overload == 1 ? P(1) : 0;
  // Stays at -1, no tone curve, unless the split finds a suffix.
  int32_t tone = -1;
  SplitToneCurveSuffix(name, &tone, kToneCurveFace, -1);
  SetMsgWinFace(face, window, name, tone, 0, 1);
}

void ReleaseMsgFaceCmd(const InterpContext& ctx, SceneRecord& rec, int overload) {
  int window = 0;
  if (!CurrentWindow(ctx, rec, &window)) return;
  const int face = overload == 0 ? P(0) : 0;
  if (face < 0 || face >= kMsgWinFaceCount) return;
  ReleaseMsgWinFace(window, face);
  // The stored page follows the release only while it is still the current one. Once a clear or
  // page end is due, its stored faces are left as they were and the change count is not raised.
  if (MsgWinStates[window].clearMode == 0 && MsgWinStates[window].pageEndPending == 0) {
    UpdateMsgStoreFacesOfWin(window);
    ++MsgWinWorks[window].faces[face].changeCount;
  }
}

void SysBtnOpenClose(int opcode, int overload, SceneRecord& rec) {
  // The operand is read before the refusal below, so the scene moves past it even when the command
  // is not carried out.
  const int time = overload == 0 ? (ReadParams(rec, "$"), P(0)) : 0;
  if (SpecialCallActive != 0) {
    const bool open = opcode == 400;
    DebugMsgReport(open ? kSysBtnOpenError : kSysBtnCloseError,
                   open ? kSysBtnOpenRefused : kSysBtnCloseRefused, kDebugMsgError,
                   kDebugMsgNoCategory);
    return;
  }
  WindowExBtnStartOpenCloseFromInterpreter(opcode == 400 ? 1 : 0, 0, time);
}

// Opcodes 404 to 409 and 504 to 509 on one override.
void SetOverrideCmd(MsgSetOverride& override, int op, SceneRecord& rec) {
  // op is the last digit of the opcode: 4 and 6 return the set and the flag, 5 changes the set, 7
  // and 8 switch the flag off and on, and 9, the default, takes it from the operand. A set outside
  // 0 to 7 leaves the old one.
  switch (op) {
    case 4:
      StoreRegister() = override.set;
      break;
    case 5:
      ReadParams(rec, "$");
      if (P(0) >= 0 && P(0) < kDesignSets) override.set = P(0);
      break;
    case 6:
      StoreRegister() = override.flag;
      break;
    case 7:
    case 8:
      override.flag = op == 8 ? 1 : 0;
      break;
    default:
      ReadParams(rec, "$");
      override.flag = P(0) != 0 ? 1 : 0;
      break;
  }
}

void PositionCmd(const InterpContext& ctx, SceneRecord& rec, int opcode) {
  const char* signature = opcode == 310 || opcode == 320 ? "$$" : "$";
  // Read first, so that a bad window does not leave the operands behind in the bytecode.
  ReadParams(rec, signature);
  StartNewMsgPage(0, 1);
  int window = 0;
  if (!CurrentWindow(ctx, rec, &window)) return;
  MsgWinState& state = MsgWinStates[window];
  ClearPageKindState(MsgWinWorks[window]);
  // The 310s set the position and the 320s add to it. The last digit picks the axis: 0 both, 1 x,
  // 2 y. So 322 with 10 points the first target at y and adds 10 there. The result is not limited
  // to the buffer.
  const bool add = opcode >= 320;
  int32_t* targets[2] = {&state.textX, &state.textY};
  if (opcode % 10 == 2) targets[0] = &state.textY;
  const int values = opcode % 10 == 0 ? 2 : 1;
  for (int i = 0; i < values; ++i) *targets[i] = add ? *targets[i] + P(i) : P(i);
}

}  // namespace

void InitMsgCmdState() {
  MsgCmdSavedState& saved = MsgCmdSaved;
  saved.msgNoWaitOnce = saved.msgNoWaitHold = 0;
  saved.msgSpeedOverride = {};
  // Both overrides start from the configuration, so they hold its values until a script changes
  // them.
  saved.sysBtnSetOverride = {Gameexe.windows.sysBtnPatMod, Gameexe.windows.sysBtnPatNo};
  saved.fsMsgBkSetOverride = {Gameexe.choices.fsMsgBk.patMod, Gameexe.choices.fsMsgBk.patNo};
}

void MsgPageKeyWait(InterpContext& ctx, int pageForm) {
  WaitPrologue();
  ForgetSpeakerAndRuby(-1);
  const int window = ctx.msgWindow;
  const bool valid = ValidWindow(window);
  // Two forms: with pageForm 0 and rCommandMod set, the text goes on in the same window after the
  // wait; otherwise all windows are asked to clear. The validity test must stay in front of the
  // array access.
  if (pageForm == 0 && valid && Gameexe.windows.msgWin[window].rCommandMod != 0) {
    MsgWinState& state = MsgWinStates[window];
    MsgWinWork& work = MsgWinWorks[window];
    const int cursor = LiveStateBlock.keyWaitPCursor;
    // If the cursor fits, the break is only noted for later, so the cursor can stand at the end of
    // the text; if not, the line is broken now, with indent and name dropped.
    if (cursor >= 0 && cursor < kCursorImages &&
        state.textX + work.layout.pitchX <= work.layout.bufWidth) {
      work.deferredLineBreak = 1;
    } else {
      state.lineStartX = 0;
      work.layout.nameState = kNameIndentNone;
      DiscardMsgWinName(window);
      BreakMsgWinLine(window, 1, 1);
    }
    // Asked after the break above, since the answer depends on where the text now stands.
    const int nextFits = FitsNextMsgWinLine(window);
    if (KeyWaitWanted(false)) {
      work.keyWaited = 1;
      EnterMsgKeyWait(ctx, nextFits != 0 ? 1 : 0, 0);
    } else {
      StopKoe(1, 0);
      if (nextFits == 0) ShowOneFrame();
    }
    work.kindBreakRequest = 1;
    // The kind must be saved before the next line clears it.
    work.msgKindPrevious = work.msgKind;
    work.msgKind = 0;
  } else {
    if (valid) KeyWaitLineBreak(window, LiveStateBlock.keyWaitRCursor);
    RequestClearAllMsgWins();
    // Here skipping alone decides: speed mode 2 does not pass over this wait, as it does in the
    // form above.
    if (SkipActive != 0) {
      StopKoe(1, 0);
      MsgPageCharCount = 0;
      ShowOneFrame();
    } else {
      EnterMsgKeyWait(ctx, 0, 0);
    }
    ClearMsgTextLog();
  }
  CloseSavePointText();
}

void ExecMsgCmd(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  int window = 0;
  switch (opcode) {
    case 3:
    case 201:
    case 202:
      MsgLineBreakCmd(ctx, rec, opcode);
      return;
    case 100:
      if (overload <= 1) ReadParams(rec, overload == 0 ? "$$" : "$");
      SetMsgWinColorCmd(ctx, overload);
      return;
    case 101:
      if (overload == 0) ReadParams(rec, "$");
      // Without an operand -1 is passed on, here and in the colour and size commands below, in
      // place of a given value.
      SetMsgWinMojiSize(ctx.msgWindow, overload == 0 ? P(0) : -1);
      return;
    case 102:
      if (overload == 0) ReadParams(rec, "$");
      SelectMsgWinCmd(ctx, overload);
      return;
    case 103:
      MsgNoWaitOnce = 1;
      // Raised with each change of the two no-wait flags, in opcodes 103, 104, 109 and 110. The
      // two that end the state also show a frame.
      SkipInputsChanged = 1;
      return;
    case 104:
      MsgNoWaitOnce = 0;
      SkipInputsChanged = 1;
      ShowOneFrame();
      return;
    case 105:
      if (overload <= 1) ReadParams(rec, overload == 0 ? "$$" : "$");
      SetMsgWinTextColor(ctx.msgWindow, overload <= 1 ? P(0) : -1, overload == 0 ? P(1) : -1);
      return;
    case 106:
      if (overload <= 1) ReadParams(rec, overload == 0 ? "$$" : "$");
      if (overload <= 1) {
        SetMsgWinColorsAll(P(0), overload == 0 ? P(1) : -1);
      } else {
        SetMsgWinColorsAll(-1, -1);
      }
      return;
    case 107:
      if (overload == 0) ReadParams(rec, "$");
      SetMsgWinMojiSizeAll(overload == 0 ? P(0) : -1);
      return;
    case 108: {
      // Indexed by overload; overload 1 takes no operand, so it has no signature and nothing is
      // read.
      static constexpr const char* kForms[] = {"$", nullptr, "$$", "$$$"};
      if (overload >= 0 && overload <= 3 && kForms[overload] != nullptr) {
        ReadParams(rec, kForms[overload]);
      }
      SetMsgSpeedCmd(overload);
      return;
    }
    case 109:
      MsgNoWaitHold = 1;
      SkipInputsChanged = 1;
      return;
    case 110:
      MsgNoWaitHold = 0;
      SkipInputsChanged = 1;
      ShowOneFrame();
      return;
    case 111:
      StoreRegister() = ctx.msgWindow;
      return;
    case 112:
      ExecMultiMsgCmd(ctx, rec);
      return;
    case 120:
      if (overload == 0) {
        ReadParams(rec, "S");
        if (ValidWindow(ctx.msgWindow)) {
          // A ruby still open is closed before the new one is printed. The text parameter is freed
          // below even when the window is not valid.
          CloseMsgWinRuby(ctx.msgWindow);
          PrintMsgWinRuby(ctx.msgWindow, CommandParams[0].Text());
        }
        FreeCommandParams(1, CommandParams);
      } else if (ValidWindow(ctx.msgWindow)) {
        MsgWinState& state = MsgWinStates[ctx.msgWindow];
        // Without a configured ruby size the base is not begun and the text goes on as plain text.
        state.rubyMode = Gameexe.windows.msgWin[ctx.msgWindow].lubySize != 0 ? 1 : 0;
        state.rubyLineBreak = state.rubyFirst = state.rubySecond = 0;
      }
      return;
    case 151:
      MsgClearCloseCmd(ctx, rec);
      return;
    case 152:
      MsgRequestClearCmd(ctx, rec);
      return;
    case 161:
    case 162:
      CloseSavePointText();
      CommitFsMsgBkPage(0);
      ForgetSpeakerAndRuby(-1);
      // 162 only asks for the clear and stops the voice. 161 starts a new page at once, withdraws
      // every window's request, shows a frame and resets the character count.
      if (opcode == 162) {
        RequestClearAllMsgWins();
        StopKoe(1, 0);
        return;
      }
      StartNewMsgPage(1, 1);
      for (MsgWinWork& work : MsgWinWorks) {
        work.requested = 0;
        NoteMsgWinTransition(work);
      }
      ShowOneFrame();
      StopKoe(1, 0);
      MsgPageCharCount = 0;
      return;
    case 170:
      // Withdraws the windows like 161, but leaves the speaker, the backlog page and the voice
      // alone.
      StartNewMsgPage(0, 1);
      for (MsgWinWork& work : MsgWinWorks) {
        work.requested = 0;
        NoteMsgWinTransition(work);
      }
      ShowOneFrame();
      return;
    case 205:
    case 206:
    case 207:
      MsgKeyWaitCmd(ctx, opcode);
      return;
    case 300:
    case 301:
      if (!CurrentWindow(ctx, rec, &window)) return;
      // 300 makes the current x the start of the following lines, so text at x 48 is indented by
      // 48; 301 puts the start back to 0.
      MsgWinStates[window].lineStartX = opcode == 300 ? MsgWinStates[window].textX : 0;
      MsgWinWorks[window].layout.nameState = 0;
      return;
    case 310:
    case 311:
    case 312:
    case 320:
    case 321:
    case 322:
      PositionCmd(ctx, rec, opcode);
      return;
    case 330: {
      ReadParams(rec, "%%");
      if (!CurrentWindow(ctx, rec, &window)) return;
      // The operands were read as variable references, so index and bank name the place to write
      // and their values are not used.
      WriteIntVar(LiveLocalVars(), MsgWinStates[window].textX, CommandParams[0].index,
                  CommandParams[0].bank);
      WriteIntVar(LiveLocalVars(), MsgWinStates[window].textY, CommandParams[1].index,
                  CommandParams[1].bank);
      return;
    }
    case 340:
      if (overload == 0) ReadParams(rec, "$");
      window = overload == 0 ? P(0) : ctx.msgWindow;
      // A window outside the table counts as holding no records; the scene is not stopped.
      StoreRegister() = ValidWindow(window) ? MsgWinWorks[window].msgStore.count : 0;
      return;
    case 341:
      StoreRegister() = CountMsgStoreRecords();
      return;
    case 400:
    case 401:
      SysBtnOpenClose(opcode, overload, rec);
      return;
    case 402:
    case 502:
      StoreRegister() = SystemSave.windowFrameType;
      return;
    case 403:
    case 503:
      ReadParams(rec, "$");
      SysComSetWindowFrameFromInterpreter(P(0));
      return;
    case 1000:
      ReadParams(rec, overload == 1 ? "S$" : "S");
      SetMsgFaceCmd(ctx, rec, overload);
      // Freed here and not in the helper, whose early return on a bad window would skip it.
      FreeCommandParams(2, CommandParams);
      return;
    case 1001:
      if (overload == 0) ReadParams(rec, "$");
      ReleaseMsgFaceCmd(ctx, rec, overload);
      return;
    case 2000:
      if (overload == 0 || overload == 1) ReadParams(rec, overload == 0 ? "%" : "&");
      // Returns which variable was named, not what it holds: a reference to index 12 stores 12.
      StoreRegister() = overload == 0 || overload == 1 ? CommandParams[0].index : 0;
      return;
    default:
      // Opcodes 400 to 403, 502 and 503 were taken by the cases above. The base is subtracted so
      // both groups share one function: 507 becomes op 7 and clears the flag of the second
      // override.
      if (opcode >= 404 && opcode <= 409) {
        SetOverrideCmd(MsgCmdSaved.sysBtnSetOverride, opcode - 400, rec);
        return;
      }
      if (opcode >= 504 && opcode <= 509) {
        SetOverrideCmd(MsgCmdSaved.fsMsgBkSetOverride, opcode - 500, rec);
        return;
      }
      // No operands are read for an unknown opcode; the flag leaves the matter to the caller.
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
