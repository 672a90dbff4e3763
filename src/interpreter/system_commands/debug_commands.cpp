/*
 * Runs the scenario's debug commands: message boxes, input dialogs, stopwatches, a fixed frame
 * step, picture dumps and a few switches. ExecDebugCmd picks the handler by opcode; a handler
 * first reads its parameters, which moves the scene past the command, and then mostly does its
 * work in debug mode alone. The dialogs take their input from the file-level records numbers and
 * single and leave their answers there, so the caller must fill the record before TellDebugger and
 * read it afterwards. Message texts are built in SharedTextBuffer.
 */
#include "interpreter/system_commands/debug_commands.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "graphics/image_banks.h"
#include "graphics/image_scale.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/clock.h"
#include "platform/ui.h"

namespace sf {

// 0 means no fixed step; FixedStepCmd otherwise stores 1 to kFixedStepLongest.
int FixedFrameStep = 0;
// Start times in TimeGetTime's milliseconds, not elapsed times.
std::uint32_t DebugStopwatch[kDebugStopwatches] = {};
// One count for all numbered dumps, whatever their names, so two names dumped in turn get 0000 and
// 0001.
int DebugDumpCounter = 0;

// Lives in the live state block beside titleDisplay[0], the switch of opcodes 14 and 15. Returned
// by reference so that callers can assign to it.
std::int32_t& DebugHotKeyLock() { return LiveStateBlock.titleDisplay[1]; }

namespace {

using platform::DialogSpec;

constexpr int kOkId = 20303;
constexpr int kUndoId = 20505;
constexpr int kPromptId = 20458;
constexpr int kEditId = 20214;
constexpr int kUpDownId = 20412;
constexpr int kNumberRows = 16;
constexpr int kRowPitch = 24;
constexpr int kStrInputLimit = 2047;
constexpr int kDefaultMinimum = -16383;
constexpr int kDefaultMaximum = 16383;
constexpr int kFixedStepLongest = 10000;
constexpr int kOverlayDebugSwitch = 2;
constexpr int kLastDumpBank = 32;

// "数値を入力して下さい。", "文字列を入力して下さい。"
constexpr char kNumberPrompt[] =
    "\x90\x94\x92\x6c\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42";
constexpr char kStringPrompt[] =
    "\x95\xb6\x8e\x9a\x97\xf1\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "\x42";
// "BANKSAVE用のフォルダを作成しました。\n　%s\n※製品時には必要の無いフォルダですので削除して
// 下さい。", captioned "確認"
constexpr char kDumpFolderMade[] =
    "BANKSAVE\x97\x70\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x82\xf0\x8d\xec\x90\xac\x82\xb5\x82"
    "\xdc\x82\xb5\x82\xbd\x81\x42\n\x81\x40%s\n\x81\xa6\x90\xbb\x95\x69\x8e\x9e\x82\xc9\x82\xcd\x95"
    "\x4b\x97\x76\x82\xcc\x96\xb3\x82\xa2\x83\x74\x83\x48\x83\x8b\x83\x5f\x82\xc5\x82\xb7\x82\xcc"
    "\x82\xc5\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42";
constexpr char kDumpFolderCaption[] = "\x8a\x6d\x94\x46";
constexpr char kDumpFolderName[] = "_DebugBankSave";
constexpr char kDumpNameRefused[] = "DEBUG_BANKSAVE: the name names no file";

bool DebugMode() { return DebugModeFlag != 0; }

// The overload's signature, null for an overload the opcode does not have.
const char* Overload(std::initializer_list<const char*> signatures) {
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload >= static_cast<int>(signatures.size())) return nullptr;
  // std::initializer_list has no index operator, hence the step through begin().
  return signatures.begin()[overload];
}

// Reads the overload's parameters into the slots; an overload without parameters, or one the
// opcode does not have, has its list stepped over. False for the latter.
bool ReadParams(SceneRecord& rec, std::initializer_list<const char*> signatures) {
  const char* signature = Overload(signatures);
  // The cursor is bounded by the end of the scene's bytecode.
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  if (signature == nullptr || signature[0] == '\0') {
    SkipCommandParams(at, CommandHeader.argCount);
  } else {
    ReadCommandParams(CommandParams, at, signature);
  }
  // Written back even when the overload is unknown, so that the scene goes on after this command
  // and not inside its list.
  rec.cur = at.pos;
  return signature != nullptr;
}

int P(int slot) { return CommandParams[slot].value; }
// A string parameter, null when the scenario gave none.
const char* Str(int slot) {
  return CommandParams[slot].str.data != nullptr ? CommandParams[slot].Text() : nullptr;
}

// A whole edit's text as a signed number; 0 when it is none.
int ReadSigned(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must parse: "-7" gives -7, while "12a", an empty text, "+5" and a number too
  // large for int give 0.
  return error == std::errc{} && stop == end ? value : 0;
}

std::string NumberText(int value) { return std::to_string(value); }

// The up-down controls are held to the signed 16-bit range; the edits are not.
int Clamp16(int value) { return std::clamp(value, -32768, 32767); }

// An edit and its up-down show one number: a change of one is given to the other.
void SyncNumberPair(DialogSpec& dialog, int changed, int edit, int upDown) {
  platform::DialogControl* text = platform::FindDialogControl(dialog, edit);
  platform::DialogControl* spin = platform::FindDialogControl(dialog, upDown);
  if (text == nullptr || spin == nullptr) return;
  // Each direction writes the other control alone. A typed value is limited for the up-down but
  // the text stays as typed: with a maximum of 16383, typing 20000 leaves the edit at 20000 and
  // the up-down at 16383. The callers limit the final result themselves.
  if (changed == upDown) text->textSjis = NumberText(spin->value);
  if (changed == edit) {
    spin->value = std::clamp(Clamp16(ReadSigned(text->textSjis)), spin->minimum, spin->maximum);
  }
}

void SetNumberPair(DialogSpec& dialog, int edit, int upDown, int value, int minimum, int maximum) {
  if (platform::DialogControl* text = platform::FindDialogControl(dialog, edit)) {
    text->textSjis = NumberText(value);
  }
  if (platform::DialogControl* spin = platform::FindDialogControl(dialog, upDown)) {
    // The bounds are put in order first, because std::clamp below needs its low bound not above
    // its high one; a scenario may give them reversed.
    spin->minimum = Clamp16(std::min(minimum, maximum));
    spin->maximum = Clamp16(std::max(minimum, maximum));
    spin->value = std::clamp(Clamp16(value), spin->minimum, spin->maximum);
  }
}

std::string EditText(const DialogSpec& dialog, int id) {
  const platform::DialogControl* edit = platform::FindDialogControl(dialog, id);
  return edit != nullptr ? edit->textSjis : std::string();
}

bool Clicked(const DebugWindowEvent& event, int id) {
  return event.message == DebugWindowMsg::kCommand && event.control == id &&
         event.code == kBnClicked;
}

// Does not look at which control changed; SyncNumberPair compares the control with both halves of
// the pair.
bool Changed(const DebugWindowEvent& event) {
  return event.message == DebugWindowMsg::kCommand && event.code == kEnChange;
}

void SetUpPrompt(DialogSpec& dialog, const char* prompt, const char* fallback) {
  if (platform::DialogControl* text = platform::FindDialogControl(dialog, kPromptId)) {
    text->textSjis = prompt != nullptr ? prompt : fallback;
  }
  dialog.focusId = kOkId;
  dialog.defaultButton = kOkId;
}

// ---- Dialog 300

struct NumberItem {
  const char* caption;
  int initial;
  int minimum;
  int maximum;
  int result;
};
// Carries opcode 32's rows into the dialog and their results back, since the dialog procedure has
// no argument for them. count must stay within 1 to kNumberRows while the dialog runs.
struct NumbersDialogState {
  const char* title;
  int count;
  NumberItem items[kNumberRows];
};
NumbersDialogState numbers;

// The edit ids have a gap: row 9 is 20224 and row 10 is 20226. The caption and up-down ids run on
// without one.
int RowEditId(int row) { return row < 10 ? 20215 + row : 20216 + row; }
int RowCaptionId(int row) { return 20459 + row; }
int RowUpDownId(int row) { return 20413 + row; }

// Serves both the first display and the undo button, so undo returns to the scenario's initial
// values and not to the last edit.
void ResetRows(DialogSpec& dialog) {
  for (int row = 0; row < numbers.count; ++row) {
    const NumberItem& item = numbers.items[row];
    SetNumberPair(dialog, RowEditId(row), RowUpDownId(row), item.initial, item.minimum,
                  item.maximum);
  }
}

int DebugNumbersDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    dialog.captionSjis = numbers.title != nullptr ? numbers.title : "";
    // Goes over all sixteen rows and not just count, because the unneeded ones have to be hidden
    // and their captions emptied.
    for (int row = 0; row < kNumberRows; ++row) {
      const bool shown = row < numbers.count;
      for (int id : {RowCaptionId(row), RowEditId(row), RowUpDownId(row)}) {
        if (platform::DialogControl* control = platform::FindDialogControl(dialog, id)) {
          control->visible = shown;
        }
      }
      if (platform::DialogControl* caption =
              platform::FindDialogControl(dialog, RowCaptionId(row))) {
        const char* text = shown ? numbers.items[row].caption : nullptr;
        caption->textSjis = text != nullptr ? text : "";
      }
    }
    // The buttons come up under the last shown row, and the dialog is shorter by as much.
    const int shift = (kNumberRows - numbers.count) * kRowPitch;
    // With 3 rows shown, 13 are missing, so both buttons move up by 13 * 24 = 312 and the client
    // height shrinks by the same amount.
    for (int id : {kOkId, kUndoId}) {
      if (platform::DialogControl* button = platform::FindDialogControl(dialog, id)) {
        button->rect.y -= shift;
      }
    }
    dialog.clientHeight = std::max(0, dialog.clientHeight - shift);
    ResetRows(dialog);
    dialog.focusId = kOkId;
    dialog.defaultButton = kOkId;
    return 1;
  }
  if (Clicked(event, kUndoId)) ResetRows(dialog);
  if (Changed(event)) {
    for (int row = 0; row < numbers.count; ++row) {
      SyncNumberPair(dialog, event.control, RowEditId(row), RowUpDownId(row));
    }
  }
  // Results are taken over on OK alone. Closed in another way, the dialog leaves each row's result
  // at the initial value that DebugInputNumbersCmd stored.
  if (Clicked(event, kOkId)) {
    for (int row = 0; row < numbers.count; ++row) {
      numbers.items[row].result = ReadSigned(EditText(dialog, RowEditId(row)));
    }
    platform::EndDialog(dialog, platform::kIdOk);
  }
  return 0;
}

// ---- Dialogs 301 and 302

struct SingleDialogState {
  const char* prompt;
  const char* initialText;
  int initial;
  int minimum;
  int maximum;
  int number;
  std::string text;
};
SingleDialogState single;

int NumberDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    SetUpPrompt(dialog, single.prompt, kNumberPrompt);
    SetNumberPair(dialog, kEditId, kUpDownId, single.initial, single.minimum, single.maximum);
    return 1;
  }
  if (Changed(event)) SyncNumberPair(dialog, event.control, kEditId, kUpDownId);
  if (Clicked(event, kOkId)) {
    // Taken from the edit, not from the up-down, so the number may still lie outside the range;
    // NumInputCmd limits it.
    single.number = ReadSigned(EditText(dialog, kEditId));
    platform::EndDialog(dialog, platform::kIdOk);
  }
  return 0;
}

int StringDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    SetUpPrompt(dialog, single.prompt, kStringPrompt);
    if (platform::DialogControl* edit = platform::FindDialogControl(dialog, kEditId)) {
      edit->limit = kStrInputLimit;
      if (single.initialText != nullptr) edit->textSjis = single.initialText;
    }
    return 1;
  }
  if (Clicked(event, kOkId)) {
    // The cut repeats the edit's limit on the result, counted in bytes.
    single.text = EditText(dialog, kEditId).substr(0, kStrInputLimit);
    platform::EndDialog(dialog, platform::kIdOk);
  }
  return 0;
}

// ---- Opcodes

// 0 to 3: a box of the number or the escaped string; the stored answer.
void MessageBoxCmd(SceneRecord& rec, int opcode) {
  // Both tables are indexed by the opcode, so their order is that of opcodes 0 to 3.
  static constexpr const char* kCaptions[] = {"DEBUG_MESSAGEBOX_OK", "DEBUG_MESSAGEBOX_OKCANCEL",
                                              "DEBUG_MESSAGEBOX_YESNO",
                                              "DEBUG_MESSAGEBOX_YESNOCANCEL"};
  static constexpr platform::MessageBoxKind kKinds[] = {
      platform::MessageBoxKind::kOk, platform::MessageBoxKind::kOkCancel,
      platform::MessageBoxKind::kYesNo, platform::MessageBoxKind::kYesNoCancel};
  if (!ReadParams(rec, {"$", "S"})) return;
  int result = 0;
  // Outside debug mode no box appears and result stays 0, the same answer as OK or Yes, so the
  // scenario runs on as if confirmed.
  bool shown = DebugMode();
  if (shown && CommandHeader.overload == 0) {
    FormatString(SharedTextBuffer, "%$d", P(0));
  } else if (shown) {
    // An unescape result of 0 also suppresses the box, again with the answer 0.
    shown = UnescapeToTextBuffer(Str(0)) != 0;
  }
  if (shown) {
    using platform::MessageBoxAnswer;
    const MessageBoxAnswer answer =
        ShowModalBox(SharedTextBuffer, kCaptions[opcode], kKinds[opcode]);
    if (opcode == 1) result = answer == MessageBoxAnswer::kOk ? 0 : 1;
    if (opcode == 2) result = answer == MessageBoxAnswer::kYes ? 0 : 1;
    if (opcode == 3) {
      // Yes gives 0, No gives 1 and any other answer gives 2.
      result = answer == MessageBoxAnswer::kYes ? 0 : answer == MessageBoxAnswer::kNo ? 1 : 2;
    }
  }
  // Opcode 0 has no choice to report and leaves the store register alone.
  if (opcode != 0) SetStoreRegister(result);
}

void DebugMessageCmd(SceneRecord& rec) {
  // The parameters are read before the debug test: the other order would leave the scene standing
  // at the list when debug mode is off.
  if (!ReadParams(rec, {"$", "S"}) || !DebugMode()) return;
  if (CommandHeader.overload == 0) {
    FormatString(SharedTextBuffer, "%$d", P(0));
  } else {
    FormatString(SharedTextBuffer, "%s", CommandParams[0].Text());
  }
  DebugMsgReport("DEBUG_MESSAGE", SharedTextBuffer, kDebugMsgNote, kDebugMsgNoCategory);
}

void StrInputCmd(SceneRecord& rec) {
  if (!ReadParams(rec, {"S&", "S&S"}) || !DebugMode()) return;
  MemBlock block;
  // The target variable is slot 1, so the optional initial text of overload 1 comes after it, in
  // slot 2.
  DebugStrInputDlgShow(Str(0), CommandHeader.overload == 1 ? Str(2) : nullptr, &block);
  // The block stays empty when no text was entered, and the variable is then written with a null
  // text.
  WriteStrVar(CommandParams[1].index, block.data != nullptr ? block.As<const char>() : nullptr,
              CommandParams[1].bank);
  if (block.data != nullptr) MemFree(block);
}

void NumInputCmd(SceneRecord& rec) {
  if (!ReadParams(rec, {"S%", "S%$", "S%$$$"}) || !DebugMode()) return;
  const int overload = CommandHeader.overload;
  // Each overload adds to the one before: 0 has neither initial value nor range, 1 adds the
  // initial value in slot 2, and 2 adds the bounds in slots 3 and 4.
  const int initial = overload >= 1 ? P(2) : 0;
  const int minimum = overload == 2 ? P(3) : kDefaultMinimum;
  const int maximum = overload == 2 ? P(4) : kDefaultMaximum;
  int value = initial;
  DebugNumInputDlgShow(Str(0), &value, initial, minimum, maximum);
  // Needed although the dialog knows the bounds, since it hands back the number as typed.
  WriteIntVar(LiveLocalVars(), ClampToItemRange(value, minimum, maximum), CommandParams[1].index,
              CommandParams[1].bank);
}

void StopwatchCmd(SceneRecord& rec, bool read) {
  if (!ReadParams(rec, {"$", ""})) return;
  // Without a parameter the command means stopwatch 0.
  const int n = CommandHeader.overload == 0 ? P(0) : 0;
  const bool valid = n >= 0 && n < kDebugStopwatches;
  if (!read) {
    if (valid) DebugStopwatch[n] = platform::TimeGetTime();
    return;
  }
  // The subtraction is done on unsigned values, so it survives the wrap of the millisecond clock:
  // a start of 0xFFFFFFF0 read at 0x10 gives 32. An invalid number stores 0.
  SetStoreRegister(valid ? static_cast<int32_t>(platform::TimeGetTime() - DebugStopwatch[n]) : 0);
}

void FixedStepCmd(SceneRecord& rec) {
  if (!ReadParams(rec, {"$", ""})) return;
  // Clearing works outside debug mode too. Setting needs debug mode and a value from 1 to 10000;
  // any other value keeps the present step.
  if (CommandHeader.overload == 1) {
    FixedFrameStep = 0;
  } else if (DebugMode() && P(0) >= 1 && P(0) <= kFixedStepLongest) {
    FixedFrameStep = P(0);
  }
}

// The dump's file name: the scenario's name cut to its last path element (so that it cannot
// point outside the dump folder), numbered for opcode 101, with the extension "bmp" and its
// single-byte capitals lowered. False when no file name is left.
bool DumpFileName(const char* given, bool numbered, char (&name)[kPathSize]) {
  const char* start = given;
  // Steps by whole characters, because the second byte of a Shift-JIS character can equal the
  // backslash and must not be taken for a separator.
  for (const char* p = given; *p != '\0'; p += StrCharBytes(p)) {
    if (*p == '\\' || *p == '/') start = p + 1;
  }
  StrCopy(name, start, kPathSize);
  // A name that ends in a separator leaves an empty string here, and the dot names stand for
  // folders, not files.
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    return false;
  }
  if (numbered) {
    // The extension is handled before the number is appended, so that the digits follow the stem:
    // with the counter at 7, "Pic.png" ends as "pic0007.bmp".
    SetPathExt(name, nullptr);
    char withNumber[kPathSize];
    FormatString(withNumber, "%s%04d", name, DebugDumpCounter++);
    StrCopy(name, withNumber, kPathSize);
  }
  if (SetPathExt(name, "bmp") == 0) return false;
  StrChangeCase(name, false);
  return true;
}

bool DumpFolderReady(char (&folder)[kPathSize]) {
  if (!JoinPath(folder, BaseFolderTable[0], kDumpFolderName)) return false;
  // The result 2 stands for an existing folder; in that case no notice is shown.
  if (FileExists(folder, -1, -1) == 2) return true;
  CreateFolderPath(folder);
  // Success is judged by looking for the folder again, so the notice appears once it is really
  // there.
  if (FileExists(folder, -1, -1) != 2) return false;
  FormatString(SharedTextBuffer, kDumpFolderMade, folder);
  ShowModalOkBox(SharedTextBuffer, kDumpFolderCaption);
  return true;
}

void DumpCmd(SceneRecord& rec, bool numbered) {
  if (!ReadParams(rec, {"S", "S$"}) || !DebugMode()) return;
  char folder[kPathSize];
  if (!DumpFolderReady(folder)) return;
  char name[kPathSize];
  if (!DumpFileName(CommandParams[0].Text(), numbered, name)) {
    DebugMsgReport(kDumpNameRefused, CommandParams[0].Text(), kDebugMsgWarning,
                   kDebugMsgNoCategory);
    return;
  }
  char path[kPathSize];
  if (!JoinPath(path, folder, name)) return;
  // Overload 0 saves the presented frame, overload 1 the image bank given in slot 1.
  if (CommandHeader.overload == 0) {
    int width = 0, height = 0;
    const uint32_t* frame = InterpreterShell.frameBuffer(&width, &height);
    SaveBmp24(path, frame, width, height);
    return;
  }
  const int bank = P(1);
  // kLastDumpBank is itself allowed, so banks 0 to 32 pass; a bank without a block is left out
  // silently.
  if (bank < 0 || bank > kLastDumpBank || ImageBank[bank].block.handle == 0) return;
  SaveBmp24(path, ImageBank[bank].Pixels(), ImageBank[bank].width, ImageBank[bank].height);
}

}  // namespace

int ClampToItemRange(int value, int minimum, int maximum) {
  // With reversed bounds the minimum wins: 7 between 10 and 5 becomes 5 and then 10. std::clamp
  // would be undefined for such bounds.
  return std::max(std::min(value, maximum), minimum);
}

void DebugStrInputDlgShow(const char* prompt, const char* initial, MemBlock* result) {
  // Clears the text of the previous dialog, which would otherwise be returned when this one closes
  // without OK.
  single = {};
  single.prompt = prompt;
  single.initialText = initial;
  TellDebugger(InterpreterDebugger.runDebugDialog, 302, StringDlgProc);
  // Covers both a dialog closed without OK and an empty entry; result is left untouched. Otherwise
  // the caller owns the new block and has to free it.
  if (single.text.empty()) return;
  const int size = static_cast<int>(single.text.size()) + 1;
  MemAlloc(*result, size, "DEBUG_STR_INPUT");
  if (result->data != nullptr) std::memcpy(result->data, single.text.c_str(), size);
}

void DebugNumInputDlgShow(const char* prompt, int* result, int initial, int minimum, int maximum) {
  single = {};
  single.prompt = prompt;
  single.initial = initial;
  single.minimum = minimum;
  single.maximum = maximum;
  // Preset so that a dialog closed without OK returns the initial value.
  single.number = initial;
  TellDebugger(InterpreterDebugger.runDebugDialog, 301, NumberDlgProc);
  *result = single.number;
}

void DebugInputNumbersCmd(InterpContext&, SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  // Reads just the title; the items that follow vary in their signature and are taken one by one
  // below.
  ReadCommandParams(CommandParams, at, "S@");
  static constexpr const char* kItemSignatures[] = {"S%", "S%$", "S%$$$"};
  CommandItem items[kNumberRows];
  int count = 0;
  // The list is read within the scene: a count beyond its items stops at the scene's end.
  for (int i = 0; i < CommandHeader.argCount && !at.AtEnd(); ++i) {
    SkipLineMarkers(at);
    // Steps over one byte ahead of the item's kind.
    if (!at.AtEnd()) ++at.pos;
    const int kind = at.Peek();
    if (kind < 0) break;  // the scene ended before the item's kind
    ++at.pos;
    CommandItem scratch;
    // Items past the sixteenth are still parsed, into scratch, so that the cursor passes them;
    // they get no row in the dialog.
    CommandItem& item = i < kNumberRows ? items[i] : scratch;
    item.kind = kind;
    // The kind picks the signature: 0 has caption and variable, 1 adds the initial value, 2 also
    // the bounds. An unknown kind reads no parameters.
    if (kind >= 0 && kind < 3) ReadCommandParams(item.params, at, kItemSignatures[kind]);
    SkipParamSeparators(at);
    FreeCommandItems({&scratch, 1});
    if (i < kNumberRows) count = i + 1;
  }
  SkipLineMarkers(at);
  if (!at.AtEnd()) ++at.pos;
  // Set before the debug test, so the scene moves past the command in either mode.
  rec.cur = at.pos;
  if (DebugMode() && count > 0) {
    numbers = {};
    numbers.title = CommandParams[0].Text();
    numbers.count = count;
    for (int i = 0; i < count; ++i) {
      const CommandItem& item = items[i];
      NumberItem& row = numbers.items[i];
      const CommandParam* p = item.params;
      // The caption points into the item's own text, so the items must live until the dialog has
      // closed.
      row.caption = p[0].str.data != nullptr ? p[0].Text() : nullptr;
      row.initial = item.kind >= 1 ? p[2].value : 0;
      row.minimum = item.kind == 2 ? p[3].value : kDefaultMinimum;
      row.maximum = item.kind == 2 ? p[4].value : kDefaultMaximum;
      row.result = row.initial;
    }
    TellDebugger(InterpreterDebugger.runDebugDialog, 300, DebugNumbersDlgProc);
    for (int i = 0; i < count; ++i) {
      const CommandItem& item = items[i];
      const NumberItem& row = numbers.items[i];
      // An item of no known kind names no variable.
      if (item.kind < 0 || item.kind > 2) continue;
      WriteIntVar(LiveLocalVars(), ClampToItemRange(row.result, row.minimum, row.maximum),
                  item.params[1].index, item.params[1].bank);
    }
  }
  // Runs on every path that reaches the end, even without debug mode, because the items were read
  // in either case.
  FreeCommandItems(items);
}

// Works in two stages: the first switch serves the opcodes that read their own parameters, and the
// rest go on to a shared read with an empty signature before the second switch.
void ExecDebugCmd(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  SaveStateBlock& state = LiveStateBlock;
  switch (opcode) {
    case 0:
    case 1:
    case 2:
    case 3:
      MessageBoxCmd(rec, opcode);
      return;
    case 10:
      DebugMessageCmd(rec);
      return;
    case 30:
      StrInputCmd(rec);
      return;
    case 31:
      NumInputCmd(rec);
      return;
    case 32:
      DebugInputNumbersCmd(ctx, rec);
      return;
    case 40:
    case 41:
      StopwatchCmd(rec, opcode == 41);
      return;
    case 50:
      FixedStepCmd(rec);
      return;
    case 100:
    case 101:
      DumpCmd(rec, opcode == 101);
      return;
    case 17:
      if (ReadParams(rec, {"$", ""})) {
        // Overload 0 with the value 1 gives 2; any other value, or no parameter, gives 1. Opcode
        // 16 sets it back to 0.
        DebugHotKeyLock() = CommandHeader.overload == 0 && P(0) == 1 ? 2 : 1;
      }
      return;
    default:
      break;
  }
  // The switches take no parameters; an opcode of no command is stepped over.
  const bool known = (opcode >= 11 && opcode <= 16) || opcode == 20 || opcode == 21;
  // The list is stepped over before the opcode is judged, so an unknown command is flagged with
  // the scene already past it. A known switch with an overload other than 0 does nothing and
  // raises no flag.
  if (!ReadParams(rec, {""}) || !known) {
    if (!known) UnhandledCommandFlag = 1;
    return;
  }
  switch (opcode) {
    case 11:
      state.debugMsgSuppression[1] = 2;
      return;
    case 12:
    case 13:
      state.debugMsgSuppression[0] = opcode == 12 ? 1 : 0;
      return;
    case 14:
    case 15:
      state.titleDisplay[0] = opcode == 14 ? 1 : 0;
      return;
    case 16:
      DebugHotKeyLock() = 0;
      return;
    case 20:
      // Reads 0 outside debug mode, whatever the system save holds.
      SetStoreRegister(DebugMode() ? SystemSave.debugOverlayFlags[kOverlayDebugSwitch] : 0);
      return;
    case 21:
      // Stores the flag's own value, not the 0 or 1 of DebugMode.
      SetStoreRegister(DebugModeFlag);
      return;
    default:
      return;
  }
}

}  // namespace sf
