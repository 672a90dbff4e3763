/*
 * Prints several short lines at once, each into its own or a shared message window. BuildMultiMsg
 * turns the script's item block into a record of texts, names and start positions. StepMultiMsg
 * then puts the message stores, the backup page and the counters back to the state copied at the
 * start and prints each item again with one character more. RunMultiMsgCommand parses the same
 * bytes into a throwaway record for the name boxes and leaves rec's position alone, so that
 * ExecMultiMsgCmd can read them again into LiveMultiMsg. A record owns its memory blocks and
 * changes hands by struct copy, so the source is emptied after each move.
 */
#include "text_commands/multi_msg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/debug_mode.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/waits.h"
#include "text/msg_store.h"
#include "text/text_codes.h"
#include "text_commands/msg_printer.h"
#include "text_commands/msg_speed.h"
#include "text_commands/sel_cmd.h"
#include "text_commands/speaker_names.h"

namespace sf {

MultiMsgRecord LiveMultiMsg = {};
MultiMsgRecord SavedMultiMsg = {};

namespace {

constexpr char kItemsTag[] = "MultiMessage";
constexpr char kItemTextTag[] = "MultiMessageMsg";
constexpr char kItemTempTag[] = "MULTIMSG_STR_TMP";
constexpr char kItemNameTag[] = "MultiMessageNamae";
constexpr char kComposedNameTag[] = "MultiMessageComposeNamaeStr";
constexpr char kWindowNamesTag[] = "MultiMessageNamaeWindowStr";
constexpr char kNameJoint[] = "\x81\x45";  // "・"
// The window list parser sets flags in the first half only; the second half stays zero from its
// memset.
constexpr int kWindowFlagBytes = 2 * kMsgWinCount;

bool ValidWindowNumber(int window) { return window >= 0 && window < kMsgWinCount; }

// A block without data reads as an empty string, so callers can test the first character without a
// null check.
const char* TextOf(const MemBlock& block) {
  return block.data != nullptr ? block.As<const char>() : "";
}

// The window list's numbers in order (up to 64), each checked by the caller; `at` at its "(".
int ReadWindowList(CodeCursor& at, int* windows) {
  int count = 0;
  ++at.pos;
  for (;;) {
    SkipParamSeparators(at);
    if (at.AtEnd() || at.Peek() == ')') break;
    const std::uint8_t* before = at.pos;
    CommandParam slot[1];
    ReadMoreCommandParams(slot, at, "$@");
    // Numbers past the 64th are still read, so that the cursor gets past the whole list, but they
    // are not stored.
    if (count < kMultiMsgMaxItems) windows[count++] = slot[0].value;
    FreeCommandParams(1, slot);
    if (at.pos == before) break;  // nothing a parameter could be read from
  }
  if (!at.AtEnd()) ++at.pos;
  return count;
}

// Splits the speaker name off the item's text (the printer's 【】 syntax); markers inside it
// have no meaning here.
void SplitItemName(MultiMsgItem& item, const char* text) {
  const char* end = text + std::strlen(text);
  const char* rest = text;
  // The first two bytes form one double-byte code, so 0x81 0x79 becomes 0x8179. A text shorter
  // than two bytes passes 0 instead of reading past its end.
  if (IsNameOpen(end - text >= 2 ? (static_cast<unsigned char>(text[0]) << 8 |
                                    static_cast<unsigned char>(text[1]))
                                 : 0)) {
    ParsedName parsed;
    ParseSpeakerName(reinterpret_cast<const std::uint8_t*>(text) + 2,
                     reinterpret_cast<const std::uint8_t*>(end), &parsed);
    rest = reinterpret_cast<const char*>(parsed.next);
    item.namaeIndex = LookupSpeakerName(parsed.text);
    // Brackets with nothing between them leave the block without data, which the rest of the code
    // takes as no name.
    if (parsed.text[0] != '\0') StrDupToBlock(item.name, parsed.text, kItemNameTag);
  }
  StrDupToBlock(item.text, rest, kItemTextTag);
  item.width = CountTextBytes(rest);
}

// nameMod 0 puts the name into the text, and 1 needs a wakuSetNo other than -1 to show it in a
// box. Other combinations, and a window number out of range, hide the name.
int NameModeOf(int window) {
  if (!ValidWindowNumber(window)) return kMultiMsgNameHidden;
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  if (settings.nameMod == 0) return kMultiMsgNameInText;
  if (settings.nameMod == 1 && settings.wakuSetNo != -1) return kMultiMsgNameInBox;
  return kMultiMsgNameHidden;
}

// The names of each window's boxed items joined in item order.
void JoinWindowNames(MultiMsgRecord& record) {
  // If items 0 and 2 go to window 3 with the names A and B, window 3 gets "A・B" with count 2 and
  // state 1. A window without boxed names keeps state 0, which PrintMultiMsgNames treats
  // differently.
  for (int window = 0; window < kMsgWinCount; ++window) {
    std::string joined;
    int count = 0;
    for (int i = 0; i < record.count; ++i) {
      const MultiMsgItem& item = record.Items()[i];
      if (item.window != window || item.nameMode != kMultiMsgNameInBox) continue;
      if (item.name.data == nullptr) continue;
      if (count++ > 0) joined += kNameJoint;
      joined += TextOf(item.name);
    }
    if (count == 0) continue;
    MultiMsgWindowNames& names = record.windows[window];
    StrDupToBlock(names.names, joined.c_str(), kWindowNamesTag);
    names.state = 1;
    names.count = count;
    // Windows are visited in ascending order, so this keeps the names of the lowest-numbered
    // window that has some.
    if (record.composedName.data == nullptr) {
      StrDupToBlock(record.composedName, joined.c_str(), kComposedNameTag);
    }
  }
}

void TakeStartPositions(MultiMsgRecord& record) {
  for (int i = 0; i < record.count; ++i) {
    MultiMsgItem& item = record.Items()[i];
    if (!ValidWindowNumber(item.window)) continue;
    const MsgWinState& state = MsgWinStates[item.window];
    const MsgWinWork& work = MsgWinWorks[item.window];
    item.startX = state.textX;
    item.startY = state.textY + work.layout.pitchY * item.line;
    item.nameState = work.layout.nameState;
    item.lineStartX = state.lineStartX;
  }
}

// Calls put for each character of text, up to limit characters; put answers false to stop.
template <typename Put>
int ForEachItemChar(const char* text, int limit, Put put) {
  const char* end = text + std::strlen(text);
  int count = 0;
  for (const char* pos = text; pos < end && count < limit; ++count) {
    const PrintChar c = DecodeMsgChar(pos, end, kPrintByFirstByte);
    // Leaving here skips the increment, so the result counts only the characters that put
    // accepted.
    if (!put(c, count)) break;
    pos += c.bytes;
  }
  return count;
}

int CountItemChars(const char* text) {
  return ForEachItemChar(text, 1 << 30, [](const PrintChar&, int) { return true; });
}

// One character at the window's text position, drawn and kept as asked.
void PutItemChar(int window, const PrintChar& c, int draw) {
  // A picto counts as one character for the printing, but each of its codes goes into the debug
  // text log.
  if (DebugModeFlag != 0) {
    if (c.isPicto != 0) {
      for (int code : c.picto.codes) AppendTextLogChar(code);
    } else {
      AppendTextLogChar(c.code);
    }
  }
  if (c.isPicto != 0) {
    PutMsgWinPicto(window, c.picto.number, c.picto.kind, 1, -1, 0, draw, 1);
  } else {
    PutMsgWinChar(window, c.code, c.mode != kPrintTwoByte ? 1 : 0, 1, -1, 0, draw, 1);
  }
}

// The item's name (in the text) and its first `shown` characters go to the stores again from
// its start; the last of them, new in this step, is drawn too (the name on the first step).
// Characters that no longer fit on the item's line are left out. 1 when characters remain.
bool RedrawMultiMsgItem(const MultiMsgItem& item, int shown, bool* printed) {
  const int window = item.window;
  MsgWinState& state = MsgWinStates[window];
  MsgWinWork& work = MsgWinWorks[window];
  // Items may share a window, and the one printed before has moved its position, so each item sets
  // its own start again.
  state.textX = item.startX;
  state.textY = item.startY;
  state.lineStartX = item.lineStartX;
  work.layout.nameState = item.nameState;
  const char* text = TextOf(item.text);
  if (item.nameMode == kMultiMsgNameInText && item.name.data != nullptr) {
    ForEachItemChar(TextOf(item.name), 1 << 30, [&](const PrintChar& c, int) {
      // StepMultiMsg raises shown from 0 before it prints, so 1 means the first step. Later steps
      // only store the name again, because the stores were put back.
      PutItemChar(window, c, shown == 1 ? 1 : 0);
      return true;
    });
    // One blank pitch after a name, unless the text opens a bracket.
    const PrintChar first = DecodeMsgChar(text, text + std::strlen(text), kPrintByFirstByte);
    if (!(IsOpeningBracket(first.code) && first.isPicto == 0)) state.textX += work.layout.pitchX;
  }
  bool cut = false;
  const int done = ForEachItemChar(text, shown, [&](const PrintChar& c, int index) {
    // An item keeps to its line; it may take the line's last cell.
    if (FitsOnMsgWinLine(window, 1) == 0) {
      cut = true;
      return false;
    }
    // With shown 3, indexes 0 and 1 only go to the stores and index 2 is drawn. An item shorter
    // than shown never gets here with a fresh character, so it does not set printed.
    const bool fresh = index == shown - 1;
    PutItemChar(window, c, fresh ? 1 : 0);
    if (fresh) *printed = true;
    return true;
  });
  // Showing 3 of 5 characters leaves more to come, 5 of 5 does not. An item cut at the line's end
  // counts as finished, whatever text it has left.
  return !cut && done == shown && shown < CountItemChars(text);
}

// Runs once per record, on the first step. The windows are prepared before the stores are copied,
// because that copy is the state every later step starts from.
void StartMultiMsg(MultiMsgRecord& record) {
  PlayPendingVoiceReplay();
  MsgWinOpenWait = 1;
  for (MsgWinState& state : MsgWinStates) state.textContentValue = 0;
  record.current = -1;
  int first = -1;
  for (int i = 0; i < record.count; ++i) {
    const MultiMsgItem& item = record.Items()[i];
    if (ValidWindowNumber(item.window)) {
      PrepareMsgWinForText(item.window);
      MarkMsgWinCharTaken(item.window);
    }
    const bool namedShown = item.nameMode != kMultiMsgNameHidden && item.name.data != nullptr;
    // Items with neither a visible name nor text are passed over: first becomes the earliest item
    // with something to show and record.current the last.
    if (!namedShown && TextOf(item.text)[0] == '\0') continue;
    record.current = i;
    if (first < 0) first = i;
  }
  // The first such item gives the save point its text and title; during a special call both are
  // left as they were.
  if (first >= 0 && SpecialCallActive == 0) {
    const MultiMsgItem& item = record.Items()[first];
    SavePointInfo& info = SavePointImage.savePointInfo;
    SetSavePointMessageText(&info, TextOf(item.text));
    SetSavePointTitle(&info, item.nameMode != kMultiMsgNameHidden ? TextOf(item.name) : "");
  }
  record.shown = 0;
  record.started = 1;
  CopyAllMsgStoresToCopies();
  BackupFsMsgBkPage();
  if (MsgPageCharCount == 0) StampMessageStart();
  record.pageCharCount = MsgPageCharCount;
  record.textLogLength = MsgTextLog.length;
}

// The text log back at the length it had when the multi-message started.
void CutTextLog(int length) {
  // The length includes the terminating zero: 5 keeps four characters and ends the text at index
  // 4. A length below 1 or beyond the present one changes nothing.
  if (length < 1 || length > MsgTextLog.length) return;
  MsgTextLog.length = length;
  MsgTextLog.text[length - 1] = '\0';
}

}  // namespace

int ParseMultiMsgWindowList(CodeCursor& at, std::uint8_t* flags) {
  // All kWindowFlagBytes are cleared even when no list follows, so the caller's buffer must have
  // that size.
  std::memset(flags, 0, kWindowFlagBytes);
  if (at.Peek() != '(') return 0;
  int windows[kMultiMsgMaxItems];
  const int count = ReadWindowList(at, windows);
  for (int i = 0; i < count; ++i) {
    if (ValidWindowNumber(windows[i])) flags[windows[i]] = 1;
  }
  return 1;
}

int BuildMultiMsg(MultiMsgRecord& record, CodeCursor& at, InterpContext& ctx, int defaultWindow) {
  FreeMultiMsg(record);
  int table[kMultiMsgMaxItems];
  for (int& window : table) window = defaultWindow;
  if (at.Peek() == '(') {
    int listed[kMultiMsgMaxItems];
    const int count = ReadWindowList(at, listed);
    for (int i = 0; i < count; ++i) {
      // A number out of range leaves the default window in its slot, so the later numbers keep
      // their places: (2,999,5) gives 2, the default and 5.
      if (ValidWindowNumber(listed[i])) table[i] = listed[i];
    }
    record.windowListGiven = 1;
  }
  SelList list = {};
  int hasCursorCodes = 0;
  const int parsed = ParseSelList(&list, at, ctx, defaultWindow, 0, 1, &hasCursorCodes);
  if (parsed != kSelParseBuilt) return parsed;
  int enabled = 0;
  for (int i = 0; i < list.count; ++i) {
    if (list.Items()[i].state == kSelItemSelectable) ++enabled;
  }
  // Items are counted first so that one allocation is enough; selectable items beyond the table's
  // 64 entries are dropped.
  enabled = std::min(enabled, kMultiMsgMaxItems);
  MemAlloc(record.items, enabled * static_cast<int>(sizeof(MultiMsgItem)), kItemsTag);
  if (record.items.data == nullptr) {
    FreeSelList(&list);
    return kSelParseNone;
  }
  int nextLine[kMsgWinCount] = {};
  for (int i = 0; i < list.count && record.count < enabled; ++i) {
    const SelItem& choice = list.Items()[i];
    if (choice.state != kSelItemSelectable) continue;
    MultiMsgItem& item = record.Items()[record.count];
    // The block comes straight from the allocator, and an item without a speaker must read as
    // having an empty name block.
    item = {};
    item.namaeIndex = -1;
    if (record.windowListGiven != 0) {
      item.window = table[record.count];
      item.line = ValidWindowNumber(item.window) ? nextLine[item.window]++ : 0;
    } else {
      item.window = defaultWindow;
      item.line = i;
    }
    // The text goes through a copy of its own while the name is split off it.
    MemBlock copy;
    StrDupToBlock(copy, TextOf(choice.text), kItemTempTag);
    SplitItemName(item, TextOf(copy));
    MemFree(copy);
    item.nameMode = NameModeOf(item.window);
    ++record.count;
  }
  FreeSelList(&list);
  JoinWindowNames(record);
  TakeStartPositions(record);
  return kSelParseBuilt;
}

void PrintMultiMsgNames(MultiMsgRecord& record, int lineBreak) {
  for (int i = 0; i < record.count; ++i) {
    const MultiMsgItem& item = record.Items()[i];
    if (item.name.data == nullptr || !ValidWindowNumber(item.window)) continue;
    MultiMsgWindowNames& names = record.windows[item.window];
    // The first named item of a window prints the joined names for all of them. State 2 then makes
    // the window's other items do nothing here.
    if (names.state == 1) {
      names.state = 2;
      // Joined names belong to several speakers, so a speaker's colour is applied only when there
      // is a single name.
      if (names.count == 1) ColourSpeakerName(item.window, item.namaeIndex);
      PrintMsgWinName(item.window, TextOf(names.names));
      if (lineBreak != 0 && Gameexe.windows.msgWin[item.window].nameReturn != 0) {
        BreakMsgWinLine(item.window, 0, 0);
      }
    } else if (names.state == 0) {
      SetMsgStoreNameOfWin(item.window, TextOf(item.name), 0, 0, 0);
    }
  }
  record.namesPrinted = 1;
}

// The items' own blocks go first, since their handles lie inside record.items. The record ends
// zeroed, so it can be filled or freed again.
void FreeMultiMsg(MultiMsgRecord& record) {
  for (int i = 0; i < record.count; ++i) {
    MemFree(record.Items()[i].text);
    MemFree(record.Items()[i].name);
  }
  MemFree(record.items);
  MemFree(record.composedName);
  for (MultiMsgWindowNames& names : record.windows) MemFree(names.names);
  record = {};
}

// The Init functions clear without freeing, so they are for records that own nothing yet.
void InitMultiMsg() { LiveMultiMsg = {}; }
void InitMultiMsgSaved() { SavedMultiMsg = {}; }
void FreeMultiMsgSaved() { FreeMultiMsg(SavedMultiMsg); }

// The struct copy hands the blocks over. The live record is then zeroed rather than freed, because
// freeing it would release the blocks SavedMultiMsg now holds.
void SetAsideMultiMsg() {
  FreeMultiMsg(SavedMultiMsg);
  SavedMultiMsg = LiveMultiMsg;
  LiveMultiMsg = {};
}

void PutBackMultiMsg() {
  FreeMultiMsg(LiveMultiMsg);
  LiveMultiMsg = SavedMultiMsg;
  SavedMultiMsg = {};
}

void RunMultiMsgCommand(InterpContext& ctx, const std::uint8_t* pos, SceneRecord& rec) {
  const std::uint8_t* end = rec.bytecode + rec.size;
  std::uint8_t flags[kWindowFlagBytes];
  CodeCursor listAt{pos, end};
  ParseMultiMsgWindowList(listAt, flags);
  const int line = ctx.line;
  MultiMsgRecord local = {};
  CodeCursor at{pos, end};
  BuildMultiMsg(local, at, ctx, ctx.msgWindow);
  // Parsing the items can move ctx.line, so the command's own line is put back before the save
  // point is made.
  ctx.line = line;
  SetSavePoint(&ctx, &rec, ctx.msgWindow, static_cast<int>(SavePointKind::kMultiMessageCommand),
               reinterpret_cast<const char*>(flags), nullptr);
  PrintMultiMsgNames(local, IsMsgWinAnimating() == 0 ? 1 : 0);
  FreeMultiMsg(local);
}

void ExecMultiMsgCmd(InterpContext& ctx, SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  const int parsed = BuildMultiMsg(LiveMultiMsg, at, ctx, ctx.msgWindow);
  // The position moves to where the parser stopped whatever the result was; a bad block then ends
  // the scene.
  rec.cur = at.pos;
  if (parsed == kSelParseBad) StopAtSceneEnd(rec);
}

int StepMultiMsg(InterpContext& ctx, SceneRecord& rec) {
  (void)rec;
  MultiMsgRecord& record = LiveMultiMsg;
  if (record.count == 0) return 0;
  if (record.started == 0) StartMultiMsg(record);
  const int fontWindow = ValidWindowNumber(ctx.msgWindow) ? ctx.msgWindow : 0;
  // While this wait is on, the step answers 1 before shown goes up, so no character is passed
  // over.
  if (RunMsgOpenWait(fontWindow) != 0) return 1;
  if (LiveStateBlock.readTextState == 1) LiveStateBlock.readTextState = 2;
  SkipInputsChanged = 1;
  ++record.shown;
  // Each item is stored again from its start below; without going back to the copies, the
  // characters of earlier steps would be stored twice.
  CopyAllMsgStoresFromCopies();
  RestoreFsMsgBkPage();
  MsgPageCharCount = record.pageCharCount;
  if (DebugModeFlag != 0) CutTextLog(record.textLogLength);

  bool printed = false;
  bool remaining = false;
  for (int i = 0; i < record.count; ++i) {
    const MultiMsgItem& item = record.Items()[i];
    if (!ValidWindowNumber(item.window)) continue;
    if (DebugModeFlag != 0 && i > 0) AppendTextLogNewline();
    if (RedrawMultiMsgItem(item, record.shown, &printed)) remaining = true;
    // Without a window list the items share one window: each but the last ends its line.
    if (record.windowListGiven == 0 && i != record.current) {
      const MsgWinState& state = MsgWinStates[item.window];
      AppendMsgStoreOfWin(item.window, 3, state.textX, state.textY, state.mojiSize, 0, 0, -1, -1,
                          -1, 0);
    }
  }
  // The page count grows by steps, not by characters of all items: from 20 at the start, step 3
  // gives 23 however many items there are.
  MsgPageCharCount = record.pageCharCount + record.shown;
  if (printed) {
    MsgTextChanged = 1;
    // One step counts as one character on the schedule, so the items are typed together at the
    // pace of a single line. A step that drew no new text character does not wait.
    ++MsgSpeedCount;
    if (SkipTextWait == 0 && VoiceOnlyHideText == 0) WaitMsgTextSpeed();
  }
  return remaining ? 1 : 0;
}

}  // namespace sf
