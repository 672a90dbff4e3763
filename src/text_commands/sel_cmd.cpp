/*
 * Runs the choice commands: text choices in a message window, choices made of buttons, and choices
 * among button objects. A Prepare function first reads the optional parameters into rec's command
 * fields or the live button-object group and sets the save point. ExecSelCmd then goes by the
 * opcode, and StartSelCmd builds the choice and enters its wait. A text or button choice that
 * cannot be built puts -2 into the store register and enters no wait. CurrentSelList is shared by
 * the parsing, the button layout and the wait; the other opcodes reset, select or query
 * button-object groups.
 */
#include "text_commands/sel_cmd.h"

#include <algorithm>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "objects/btn_objects.h"
#include "objects/obj_record.h"
#include "objects/obj_records.h"
#include "objects/obj_waits.h"
#include "text/bitmap_text.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {

namespace {

// ＿＿＿＿＿＿＿＿＿＿: the debug log's line before each choice.
constexpr char kSelSeparator[] = "\x81Q\x81Q\x81Q\x81Q\x81Q\x81Q\x81Q\x81Q\x81Q\x81Q";
constexpr char kSelTextCutTag[] = "SelBtnStrCommandCut";
constexpr char kSpaceBetweenItems[] = "\x81@";  // "　"
constexpr int kSelCursorImages = 32;

int32_t& StoreRegister() { return LiveLocalVars().storeRegister; }

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

// Reads a parameter list at pos by signature into the command slots; returns the position after.
const uint8_t* ReadParams(const uint8_t* pos, const SceneRecord& rec, const char* signature) {
  // The cursor is local, so rec.cur moves only if the caller assigns the result. The slots are
  // shared, so their values must be taken out before the next read.
  CodeCursor at{pos, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  return at.pos;
}

bool OpensList(const uint8_t* pos, const SceneRecord& rec) {
  return pos < rec.bytecode + rec.size && *pos == '(';
}

// The end of every preparation: the separator in the debug log and the choice's save point at the
// command, which rec's position still points to.
void FinishSelPreparation(InterpContext& ctx, SceneRecord& rec, int window) {
  DebugMsgReport(kSelSeparator, nullptr, kDebugMsgNote, kDebugMsgChoice);
  SetSavePoint(&ctx, &rec, window, static_cast<int>(SavePointKind::kChoice), nullptr, nullptr);
}

const uint8_t* PrepareTextSel(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec,
                              int defaultWindow) {
  rec.cmdWindow = defaultWindow;
  if (OpensList(pos, rec)) {
    pos = ReadParams(pos, rec, "$");
    rec.cmdWindow = CommandParams[0].value;
  }
  FinishSelPreparation(ctx, rec, rec.cmdWindow);
  return pos;
}

// Only the last digit counts: 1 and 11 are both current-window choices, 3 and 13 both button
// choices. StartSelCmd works out from the full opcode whether cancelling is allowed.
int SelCmdKindOf(int opcode) {
  switch (opcode % 10) {
    case 0:
      return kSelCmdOwnWindow;
    case 1:
      return kSelCmdCurWindow;
    case 2:
    case 3:
      return kSelCmdButton;
    default:
      return kSelCmdBtnObj;
  }
}

// The cursor set-up of a text choice in window: whether the choice cursor marks the hovered item
// (cursorSelect), the cursor image (-2 none) and whether the items leave room for it.
struct SelCursorSetup {
  int cursorNo = -2;
  int cursorSelect = 0;
  int cursorImage = 0;
};
SelCursorSetup SetUpSelCursor(int window, int kind) {
  SelCursorSetup setup;
  if (!ValidWindow(window)) return setup;
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  const int select = settings.selComCursorSelect;
  // A setting of -1 leaves it to the command: the cursor is used for a current-window choice and
  // not for an own-window one. Otherwise 0 turns it off and other values turn it on.
  const bool used = select == -1 ? kind == kSelCmdCurWindow : select != 0;
  if (!used) return setup;
  int number = settings.selComCursorNo;
  // The live cursor number stands in for -1 and goes through the same tests. -2 marks the hovered
  // item without an image, 0 to 31 adds the image, and other numbers leave the cursor unused.
  if (number == -1) number = LiveStateBlock.selCursor;
  if (number == -2) {
    setup.cursorSelect = 1;
  } else if (number >= 0 && number < kSelCursorImages) {
    setup.cursorSelect = 1;
    setup.cursorNo = number;
    setup.cursorImage = 1;
  }
  return setup;
}

void StartTextSelCmd(InterpContext& ctx, SceneRecord& rec, int window, int kind) {
  SelList& list = CurrentSelList;
  const SelCursorSetup setup = SetUpSelCursor(window, kind);
  int hasCursorCodes = 0;
  if (StartTextSel(ctx, rec, window, kind, setup.cursorImage, setup.cursorSelect,
                   &hasCursorCodes) == 0) {
    StoreRegister() = -2;
    list.keepWindowText = 0;
    return;
  }
  list.cursorNo = setup.cursorNo;
  // Cursor codes in the items turn the cursor on even where the window's settings do not; cursorNo
  // then stays as set up, -2 if there is no image.
  list.cursorSelect = hasCursorCodes != 0 ? 1 : setup.cursorSelect;
  if (list.cursorSelect != 0) ShowSelCursor(list.cursorNo, window);
  EnterSelWait(0);
}

// The button-object group commands.
// The group of overload 0 ("$") and 1 ("$$" with the cancel sound); group 0 otherwise.
int GroupIndexParam(SceneRecord& rec, int overload, int* cancelSe) {
  int group = 0;
  *cancelSe = -1;
  if (overload == 0) {
    rec.cur = ReadParams(rec.cur, rec, "$");
    group = CommandParams[0].value;
  } else if (overload == 1) {
    rec.cur = ReadParams(rec.cur, rec, "$$");
    group = CommandParams[0].value;
    *cancelSe = CommandParams[1].value;
  }
  return group;
}

int ButtonOf(const BtnObjPair& pair) { return GetObjBtnNo(pair.object, pair.child); }

// A decided button's number: -1 while the group is blocked, -2 when none was decided.
int DecidedButton(const BtnObjPair& pair, int number) {
  if (GetBtnObjGroupFlag() != 0) return -1;
  return pair.object < 0 ? -2 : number;
}

void QueryBtnObjGroup(int opcode) {
  const int current = CurrentBtnObjGroup();
  int32_t& result = StoreRegister();
  // Without a current group there is no entry to index, so every query answers -1.
  if (current < 0) {
    result = -1;
    return;
  }
  const BtnObjGroupEntry& group = LiveBtnObjGroup.groups[current];
  switch (opcode) {
    case 30:
      result = ButtonOf(group.hit);
      break;
    case 31:
    case 33:
      result = GetBtnObjPushNo();
      break;
    case 32:
    case 34:
      result = DecidedButton(group.decided, GetBtnObjDecideNo());
      break;
    case 35:
      result = ButtonOf(group.pushedRight);
      break;
    // Only opcode 36 gets here, as ExecSelCmd passes on just 30 to 36.
    default:
      result = DecidedButton(group.decidedRight, ButtonOf(group.decidedRight));
      break;
  }
}

}  // namespace

const uint8_t* PrepareSelWinCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec) {
  return PrepareTextSel(ctx, pos, rec, Gameexe.program.defaultSelWindow);
}

const uint8_t* PrepareSelCurWinCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec) {
  return PrepareTextSel(ctx, pos, rec, ctx.msgWindow);
}

// For button choices cmdWindow holds the number of the button set, not a window; StartSelCmd hands
// it to StartBtnSel as such. A position the overload does not give stays -1.
const uint8_t* PrepareSelBtnCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec) {
  rec.cmdWindow = 0;
  rec.cmdX = rec.cmdY = -1;
  if (OpensList(pos, rec)) {
    switch (CommandHeader.overload) {
      case 0:
        pos = ReadParams(pos, rec, "$");
        rec.cmdWindow = CommandParams[0].value;
        break;
      case 1:
        pos = ReadParams(pos, rec, "$$");
        rec.cmdX = CommandParams[0].value;
        rec.cmdY = CommandParams[1].value;
        break;
      case 2:
        pos = ReadParams(pos, rec, "$$$");
        rec.cmdWindow = CommandParams[0].value;
        rec.cmdX = CommandParams[1].value;
        rec.cmdY = CommandParams[2].value;
        break;
      default:
        break;
    }
  }
  // The save point gets window -1, because cmdWindow is a button set number here.
  FinishSelPreparation(ctx, rec, -1);
  return pos;
}

const uint8_t* PrepareSelBtnObjCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec) {
  const bool cancellable = CommandHeader.opcode == 14;
  int group = 0, cancelSe = 2;
  const char* message = nullptr;
  // The forms by overload: opcode 4: "$", none, "$S"; opcode 14: "$", "$$", none, "$$S".
  static constexpr const char* kForms4[] = {"$", nullptr, "$S"};
  static constexpr const char* kForms14[] = {"$", "$$", nullptr, "$$S"};
  const int overload = CommandHeader.overload;
  const char* signature = nullptr;
  if (cancellable && overload >= 0 && overload < 4) signature = kForms14[overload];
  if (!cancellable && overload >= 0 && overload < 3) signature = kForms4[overload];
  // Overloads without a form read nothing and keep group 0, cancel sound 2 and no message.
  if (signature != nullptr) {
    pos = ReadParams(pos, rec, signature);
    group = CommandParams[0].value;
    if (cancellable && signature[1] == '$') cancelSe = CommandParams[1].value;
    // The letters of the signature tell which slot holds what: "$S" has its message in slot 1,
    // "$$S" in slot 2. For "$" the next character is the terminator, so neither test matches.
    if (signature[1] == 'S') message = CommandParams[1].Text();
    if (signature[1] == '$' && signature[2] == 'S') message = CommandParams[2].Text();
  }
  // A group number out of range falls back to group 0, so the index used below is valid.
  LiveBtnObjGroup.current = 0;
  if (group >= 0 && group < kBtnObjGroupCount) LiveBtnObjGroup.current = group;
  if (cancellable) LiveBtnObjGroup.groups[LiveBtnObjGroup.current].cancelSe = cancelSe;
  SetSelBtnObjMessage(message);
  FinishSelPreparation(ctx, rec, -1);
  return pos;
}

void StartSelCmd(InterpContext& ctx, SceneRecord& rec, int opcode) {
  SavePointInfo& info = SavePointImage.savePointInfo;
  if (SpecialCallActive == 0 && (info.titleTaken != 0 || info.textLength > 1)) {
    info.textClosed = 1;
  }
  CommitFsMsgBkPage(0);
  const int window = rec.cmdWindow;
  // Cleared here for the choice's set-up; the next rebuild works it out again.
  SkipActive = 0;
  if (LiveStateBlock.readTextState == 1) LiveStateBlock.readTextState = 2;
  SkipInputsChanged = 1;
  SkipStopMark = 0;

  SelList& list = CurrentSelList;
  SelCmdKind = SelCmdKindOf(opcode);
  // Opcodes 3 and 13 are of the same kind as 2 and 12 and differ from them only by this flag.
  list.keepWindowText = opcode == 3 || opcode == 13 ? 1 : 0;
  SelCancelAllowed = opcode >= 10 ? 1 : 0;
  SelRightDecides = 0;
  HideSelCursor();
  SelCursor.frame = {};

  if (SelCmdKind == kSelCmdBtnObj) {
    list.cursorNo = -2;
    // A button-object choice has no item list in the script to parse, so it enters its wait at
    // once.
    EnterSelBtnObjWait();
  } else if (SelCmdKind == kSelCmdButton) {
    SelBtnLive.cursorNo = -2;
    if (StartBtnSel(ctx, rec, window, rec.cmdX, rec.cmdY) != 0) {
      // The set's first cursor number is used, and -1 means no cursor. SelBtnLive.set is tested
      // before it serves as an index.
      const int cursor =
          SelBtnLive.set >= 0 ? Gameexe.choices.selBtn[SelBtnLive.set].selectCursorNo[0] : -1;
      if (cursor != -1) {
        SelBtnLive.cursorNo = cursor;
        ShowSelCursor(cursor, -1);
      }
      EnterSelWait(1);
    } else {
      StoreRegister() = -2;
      list.keepWindowText = 0;
    }
  } else {
    StartTextSelCmd(ctx, rec, window, SelCmdKind);
  }
  // These last steps run for every kind of choice, also after one that could not be built.
  if (LiveStateBlock.selWindowClear != 0) RequestClearAllMsgWins();
  if (DebugModeFlag != 0) ShowSourceDebuggerLineFromInterpreter(1);
  ClearMsgTextLog();
}

void EnterSelWait(int cutCodes) {
  SavePointInfo* info = &SavePointImage.savePointInfo;
  const SelList& list = CurrentSelList;
  bool first = true;
  for (int i = 0; i < list.count; ++i) {
    const SelItem& item = list.Items()[i];
    if ((item.state != kSelItemSelectable && item.state != kSelItemDark) ||
        item.text.data == nullptr) {
      continue;
    }
    const char* text = item.text.As<const char>();
    MemBlock cut;
    if (cutCodes != 0) {
      // The first call, without an output, only gives the size to allocate; the second writes the
      // stripped text. If the allocation fails, the text is used with its codes.
      MemAlloc(cut, StripTextControlCodes(text, nullptr), kSelTextCutTag);
      if (cut.data != nullptr) {
        StripTextControlCodes(text, cut.As<char>());
        text = cut.As<const char>();
      }
    }
    bool stop = false;
    if (first) {
      // When the save point does not take the first text, no further items are appended.
      stop = !SetSavePointChoiceText(info, text);
      first = false;
    } else {
      AppendSavePointText(info, kSpaceBetweenItems);
      AppendSavePointText(info, text);
    }
    // text may point into this block, so it is freed only after the save point has been given the
    // text.
    MemFree(cut);
    if (stop) break;
  }
  if (LastSelList.items.data != nullptr) {
    // The window of the earlier choice gets its count change only if it is still open; the list
    // itself is freed either way.
    if (MsgWinIsOpen(LastSelList.window) != 0) MsgWinCountChange(LastSelList.window);
    FreeSelList(&LastSelList);
  }
  RequestKeyResetFromInterpreter();
  ResetSelInput(SelCancelAllowed);
  SetProcState(kProcSel, nullptr);
}

// There are no list items to join here, so the save point's text comes from
// SetSavePointSelBtnObjText instead of the loop in EnterSelWait.
void EnterSelBtnObjWait() {
  SetSavePointSelBtnObjText(&SavePointImage.savePointInfo);
  RequestKeyResetFromInterpreter();
  ResetSelInput(SelCancelAllowed);
  PushProcState(kProcSelBtnObj, nullptr);
  SetProcState(kProcDisp, nullptr);
}

// Returns 1 with the buttons laid out, or 0, on which StartSelCmd stores -2. The position in the
// script moves in both cases.
int StartBtnSel(InterpContext& ctx, SceneRecord& rec, int set, int x, int y) {
  const bool validSet = set >= 0 && set < kSelBtnCount;
  const int colour = validSet ? Gameexe.choices.selBtn[set].mojiDefaultCol : 0;
  SelList& list = CurrentSelList;
  FreeSelList(&list);
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  int hasCursorCodes = 0;
  const int parsed = ParseSelList(&list, at, ctx, -1, colour, 1, &hasCursorCodes);
  rec.cur = at.pos;
  // A bad block ends the scene, while a block with nothing selectable is only reported and the
  // script goes on after it.
  if (parsed == kSelParseBad) {
    StopAtSceneEnd(rec);
    return 0;
  }
  if (parsed == kSelParseNone) {
    ReportNoSelectable(-1);
    FreeSelList(&list);
    return 0;
  }
  // The set number is checked after the parsing, so that the script position is already past the
  // item block when the choice is dropped. Until then colour 0 stands in for the set's default.
  if (!validSet) {
    // ■ＥＲＲ：SEL / ボタン選択肢の番号が異常です。
    DebugMsgReport(
        "\x81\xa1\x82"
        "d\x82q\x82q\x81"
        "FSEL",
        "\x83{\x83^\x83\x93\x91I\x91\xf0\x8e\x88\x82\xcc\x94\xd4\x8d\x86\x82\xaa\x88\xd9"
        "\x8f\xed\x82\xc5\x82\xb7\x81"
        "B",
        kDebugMsgError, kDebugMsgNoCategory);
    FreeSelList(&list);
    return 0;
  }
  if (BuildSelBtnsFromList(set, x, y) == 0) {
    FreeSelList(&list);
    return 0;
  }
  // No item is highlighted, pressed or drawn yet; 0 would mean the first item.
  list.highlight = list.pressed = list.drawState = -1;
  list.chosenRectKept = 0;
  return 1;
}

int BuildSelBtnsFromList(int set, int x, int y) {
  FreeSelBtnRecord(SelBtnLive);
  ConfigureSelBtn(set, x, y);
  const SelList& list = CurrentSelList;
  // For a text, a blank line and a text, slots becomes 0, -1, 2, so the layout keeps a gap at slot
  // 1. Items in other states take no slot at all.
  SelItem* items = list.Items();
  // Each laid-out item takes the next slot; blank lines leave theirs empty.
  std::vector<int> slots(list.count, -1);
  int slot = 0;
  for (int i = 0; i < list.count; ++i) {
    const SelItem& item = items[i];
    if (item.state != kSelItemSelectable && item.state != kSelItemDark &&
        item.state != kSelItemBlank) {
      continue;
    }
    if (item.state != kSelItemBlank && item.text.data != nullptr) {
      const char* text = item.text.As<const char>();
      SetUpSelBtnSlot(slot, item.cursorNo, item.state, text, item.value, item.colour);
      slots[i] = slot;
      if (DebugModeFlag != 0) {
        AppendTextLogString(text);
        AppendTextLogNewline();
      }
    }
    ++slot;
  }
  // The rectangles copied below are read from the buttons, so the layout has to come first.
  LayoutSelBtns();
  for (int i = 0; i < list.count; ++i) {
    int* rect = items[i].rect;
    // An item has a button only if it was given a slot, the slot lies within the fixed number of
    // buttons, and a set is live.
    const bool button = slots[i] >= 0 && slots[i] < kSelBtnSlots && SelBtnLive.set >= 0;
    // An item without a button is never under the pointer.
    const int none[4] = {0, 0, -1, -1};
    std::copy_n(button ? SelBtnLive.buttons[slots[i]].rect : none, 4, rect);
  }
  return 1;
}

void ExecSelCmd(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  // 0 to 4 and 10 to 14 start a choice, the second range with cancelling allowed. Their leading
  // parameters were read by the Prepare functions.
  if ((opcode >= 0 && opcode <= 4) || (opcode >= 10 && opcode <= 14)) {
    StartSelCmd(ctx, rec, opcode);
    return;
  }
  int cancelSe = -1;
  switch (opcode) {
    case 20: {
      // Only overload 0 carries a group number; the others reset group 0 and read nothing.
      const int group = overload == 0 ? GroupIndexParam(rec, 0, &cancelSe) : 0;
      ResetBtnObjGroup(group);
      return;
    }
    case 21:
      ResetBtnObjGroups();
      return;
    case 22:
    case 122: {
      const int group = GroupIndexParam(rec, overload, &cancelSe);
      // A group number out of range leaves the current group and its cancel sound unchanged, but
      // the two flags below are set all the same.
      if (group >= 0 && group < kBtnObjGroupCount) {
        LiveBtnObjGroup.current = group;
        LiveBtnObjGroup.groups[group].cancelSe = cancelSe;
      }
      SelCancelAllowed = 1;
      // This is the only difference between 22 and 122. StartSelCmd clears the flag again when a
      // choice starts.
      SelRightDecides = opcode == 122 ? 1 : 0;
      return;
    }
    case 23:
      ClearBtnObjGroup();
      return;
    default:
      if (opcode >= 30 && opcode <= 36) {
        QueryBtnObjGroup(opcode);
        return;
      }
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
