/*
 * Handles speaker names, name variable references and print escapes in message text, along with
 * the read markers that drive read skip. HandleSpeakerName parses a bracketed name, looks it up,
 * colours the window and either shows the name at once or leaves it in the window's pendingText
 * for ContinuePendingMsgText to print. ExpandNameVarRef instead queues a variable's text on the
 * scene record, and ContinueNameVarText prints that. These steps return early while windows
 * animate, and the script position moves only once the name or reference is dealt with, so a
 * repeated call starts from the same place. ExpandTextEscapes serves names and choice items alike.
 */
#include "text_commands/speaker_names.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/str_block.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/waits/waits.h"
#include "platform/input.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/text_codes.h"
#include "text_commands/msg_printer.h"

namespace sf {

namespace {

const char kNameErrorText[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x96\xbc\x91\x4f";  // "■ＥＲＲ：名前"
const char kNameUnpairedComment[] =
    "\x81\x79\x20\x81\x7a\x82\xcc\x91\xce\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42";
const char kNameLineFeedComment[] =
    "\x81\x79\x20\x81\x7a\x82\xcc\x91\xce\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42\x82\xdc"
    "\x82\xbd\x82\xcd\x81\x41\x93\x72\x92\x86\x82\xc5\x89\xfc\x8d\x73\x82\xb5\x82\xc4\x82\xa2\x82"
    "\xdc\x82\xb7\x81\x42";
const char kNameTooLongComment[] =
    "\x83\x56\x83\x58\x83\x65\x83\x80\x82\xcc\x8f\x88\x97\x9d\x83\x6f\x83\x62\x83\x74\x83\x40\x82"
    "\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42\x81\x69\x91\x53\x8a\x70\x82\x52\x82\x51"
    "\x95\xb6\x8e\x9a\x81\x6a";  // "システムの処理バッファを超えました。（全角３２文字）"
const char kTooManyMarkersText[] =
    "\x81\x9a\x8c\x78\x8d\x90\x81\x46\x96\xbc\x91\x4f\x82\xcc\x92\x86\x82\xcc\x8a\xf9\x93\xc7\x83"
    "\x74\x83\x89\x83\x4f\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xe9\x82\xcc\x82\xc5\x96\xb3\x8e\x8b"
    "\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";  // "★警告：名前の中の既読フラグが多すぎるので無視しました。"

constexpr char kPrintEscape[] = "###PRINT";
// The "(" is left out here, because the parameter reader has to start on it.
constexpr int kPrintEscapeLength = sizeof(kPrintEscape) - 1;
constexpr int kMaxNameMarkers = 1024;
// "###PRINT(" inside a string variable that "###PRINT(" prints: the nesting ends here.
constexpr int kMaxEscapeDepth = 8;
constexpr int kAutoReadJumpOn = 999;

bool IsLead(unsigned char byte) { return byte >= 0x80 && byte <= 0xFD; }

// The first byte goes in the high half, so 0x81 0x79 gives 0x8179. A result of 0 means a single
// byte or too little text left, which lets callers look ahead without checking the end themselves.
int WideCodeAt(const char* text, const char* end) {
  if (end - text < 2 || !IsLead(static_cast<unsigned char>(text[0]))) return 0;
  return static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1]);
}

bool HasNameBox(int window) {
  const MsgWinSettings& s = Gameexe.windows.msgWin[window];
  return s.nameMod == 1 && s.wakuSetNo != -1;
}

// The speaker's colour for the text after the name (modes 1 and 2), none (mode 3), or the
// window's own colours when the speaker is not in the table.
void ColourTextBySpeaker(int window) {
  // LookupSpeakerName gives -1 for a name not in the table, and that lands in the reset below.
  const int index = MsgWinWorks[window].namaeIndex;
  if (index < 0 || index >= kNamaeCount) {
    ResetMsgWinNameState(window);
    return;
  }
  const NamaeEntry& entry = Gameexe.tables.namae[index];
  if (entry.value[0] == 1 || entry.value[0] == 2) {
    SetMsgWinTextColor(window, entry.value[2], entry.value[1]);
  } else if (entry.value[0] == 3) {
    SetMsgWinTextColor(window, -1, -1);
  }
}

// The old name is freed first, and a null or empty name leaves the store without a block.
void SetNameStore(int window, const char* name) {
  MemBlock& stored = MsgWinWorks[window].msgStore.name;
  MemFree(stored);
  if (name != nullptr && name[0] != '\0') StrDupToBlock(stored, name, "MSGST_NAME");
  if (DebugModeFlag != 0) {
    std::strncpy(DebugSpeakerName, name != nullptr ? name : "", kDebugSpeakerNameSize - 1);
    // strncpy writes no terminator when the name fills the buffer, so the last byte is set by
    // hand.
    DebugSpeakerName[kDebugSpeakerNameSize - 1] = '\0';
  }
}

void ReportNameError(const char* comment) {
  DebugMsgReport(kNameErrorText, comment, kDebugMsgError, kDebugMsgNoCategory);
}

const char* NameOf(const NameVarRef& ref) {
  const char(&cell)[kNameVarCellSize] =
      ref.global != 0 ? LiveGlobalVars.names[ref.index] : LiveStateBlock.localVars.names[ref.index];
  return cell;
}

}  // namespace

std::string NameVarText(const NameVarRef& ref) {
  const char* name = NameOf(ref);
  // The length is bounded by the cell size, so a cell filled to its last byte without a terminator
  // is still read correctly.
  const size_t length = strnlen(name, kNameVarCellSize);
  if (ref.digit < 0) return std::string(name, length);
  size_t at = 0;
  // The digit counts characters, not bytes: in a text of two-byte characters, digit 1 gives bytes
  // 2 and 3. A digit past the end gives an empty string.
  for (int i = 0; at < length; ++i) {
    const size_t bytes = IsLead(static_cast<unsigned char>(name[at])) && at + 1 < length ? 2 : 1;
    if (i == ref.digit) return std::string(name + at, bytes);
    at += bytes;
  }
  return {};
}

namespace {

// The extra byte is for the terminator, so even an empty string gets a block of one byte. The
// block is empty only when allocation fails.
MemBlock BlockOf(const std::string& text, const char* tag) {
  MemBlock block;
  MemAlloc(block, static_cast<int>(text.size()) + 1, tag);
  if (block.data != nullptr) std::memcpy(block.data, text.c_str(), text.size() + 1);
  return block;
}

// Declared ahead because the two expanding functions call each other.
void ExpandEscapesInto(const char* text, const char* end, int depth, std::string& out);

// "(" parameter ")" after "###PRINT" at pos: a string variable's text expanded again, or an
// integer in decimal. Returns the position after the list.
const char* ExpandPrintEscape(const char* pos, const char* end, int depth, std::string& out) {
  CodeCursor at{reinterpret_cast<const std::uint8_t*>(pos),
                reinterpret_cast<const std::uint8_t*>(end)};
  CommandParam slot[1];
  if (CheckStrVarParam(at) == 0) {
    ReadCommandParams(slot, at, "&");
    // The parameter is read even at the limit, so the position still moves past it and only the
    // text is left out. Depth runs from 0 to 7, which stops a variable that prints itself.
    if (depth + 1 < kMaxEscapeDepth) {
      // The text belongs to the parameter slot, so it has to be expanded before the slot is freed
      // below.
      const char* text = slot[0].Text();
      ExpandEscapesInto(text, text + std::strlen(text), depth + 1, out);
    }
  } else {
    ReadCommandParams(slot, at, "$");
    MemBlock number = FormatNumberText(slot[0].value);
    if (number.data != nullptr) out += number.As<const char>();
    MemFree(number);
  }
  FreeCommandParams(1, slot);
  return reinterpret_cast<const char*>(at.pos);
}

// Copies text to out with its escapes expanded; depth counts the string variables printed
// inside one another.
void ExpandEscapesInto(const char* text, const char* end, int depth, std::string& out) {
  const char* pos = text;
  while (pos < end && *pos != '\0') {
    // The length test is strict so that the byte after the prefix, where the "(" must be, is
    // inside the text.
    if (end - pos > kPrintEscapeLength && std::memcmp(pos, kPrintEscape, kPrintEscapeLength) == 0 &&
        pos[kPrintEscapeLength] == '(') {
      pos = ExpandPrintEscape(pos + kPrintEscapeLength, end, depth, out);
      continue;
    }
    NameVarRef ref;
    if (ParseNameVarRef(pos, end, &ref) != 0) {
      // A name variable's text is inserted as it is; references or escapes within it are not
      // expanded again.
      out += NameVarText(ref);
      pos += ref.bytes;
      continue;
    }
    // A lead byte with nothing after it is copied alone, so the copy does not run past the end.
    const int bytes = IsLead(static_cast<unsigned char>(*pos)) && end - pos >= 2 ? 2 : 1;
    out.append(pos, bytes);
    pos += bytes;
  }
}

}  // namespace

// Starts just after the opening bracket and collects the name's text and read markers. Every way
// out of the loop sets out->next: after the closing bracket for a complete name, or at the zero,
// line feed or end of code where an unclosed one stopped.
void ParseSpeakerName(const std::uint8_t* pos, const std::uint8_t* end, ParsedName* out) {
  int used = 0;
  bool quoted = false;
  bool cut = false;
  bool tooManyMarkers = false;
  const auto* text = reinterpret_cast<const char*>(pos);
  const auto* textEnd = reinterpret_cast<const char*>(end);
  while (true) {
    if (pos >= end || *pos == 0) {
      ReportNameError(kNameUnpairedComment);
      break;
    }
    if (*pos == '\n') {
      ReportNameError(kNameLineFeedComment);
      break;
    }
    text = reinterpret_cast<const char*>(pos);
    // Tested before the quotes, so a closing bracket ends the name even inside a quoted section.
    if (IsNameClose(WideCodeAt(text, textEnd))) {
      pos += 2;
      break;
    }
    if (*pos == '"') {
      // Quotes are dropped from the name; between them "@" and "!" are plain characters.
      quoted = !quoted;
      ++pos;
      continue;
    }
    // A marker is its sign followed by the flag number, low byte first: "@" 0x05 0x01 is flag 261
    // with kind 0. With fewer than three bytes left the sign is taken as text.
    if (!quoted && (*pos == '@' || *pos == '!') && end - pos >= 3) {
      if (static_cast<int>(out->markers.size()) < kMaxNameMarkers) {
        out->markers.push_back({*pos == '!' ? 1 : 0, pos[1] | pos[2] << 8});
      } else {
        // A surplus marker is still stepped over, so its number bytes do not end up in the name.
        tooManyMarkers = true;
      }
      pos += 3;
      continue;
    }
    // A zero second byte does not form a pair, which leaves the zero for the test at the top of
    // the loop.
    const int bytes = IsLead(*pos) && end - pos >= 2 && pos[1] != 0 ? 2 : 1;
    if (used + bytes <= kNameBufferSize - 1) {
      std::memcpy(out->text + used, pos, bytes);
      used += bytes;
    } else {
      // Scanning goes on after the buffer is full, so that the script resumes behind the closing
      // bracket and not inside the name.
      cut = true;
    }
    pos += bytes;
  }
  out->text[used] = '\0';
  out->next = pos;
  if (cut) ReportNameError(kNameTooLongComment);
  if (tooManyMarkers) {
    DebugMsgReport(kTooManyMarkersText, nullptr, kDebugMsgWarning, kDebugMsgNoCategory);
  }
}

MemBlock ExpandTextEscapes(const char* text) {
  // Null or empty text gives an empty block, so callers have to test its data before using it.
  if (text == nullptr || text[0] == '\0') return {};
  std::string out;
  ExpandEscapesInto(text, text + std::strlen(text), 0, out);
  return BlockOf(out, "FORMAT_STR");
}

MemBlock FormatNumberText(std::int32_t value) {
  char text[16];
  FormatString(text, "%$d", value);
  return BlockOf(text, "FORMAT_NUM");
}

// Matches a wide asterisk (global) or percent sign (local), one or two wide letters and an
// optional wide digit that picks one character. Returns 1 and fills *ref on a match; otherwise it
// returns 0 and leaves *ref alone.
int ParseNameVarRef(const char* text, const char* end, NameVarRef* ref) {
  const int lead = WideCodeAt(text, end);
  if (lead != kCodeAsterisk && lead != kCodePercent) return 0;
  auto letter = [&](int offset) {
    const int code = WideCodeAt(text + offset, end);
    return code >= kCodeLetterA && code <= kCodeLetterZ ? code - kCodeLetterA : -1;
  };
  const int first = letter(2);
  if (first < 0) return 0;
  NameVarRef r;
  r.global = lead == kCodeAsterisk ? 1 : 0;
  r.bytes = 4;
  const int second = letter(4);
  if (second >= 0) {
    // Two-letter names follow the 26 single letters: A is 0, Z is 25, AA is 26, BA is 52 and ZZ is
    // 701.
    r.index = 26 + 26 * first + second;
    r.bytes = 6;
  } else {
    r.index = first;
  }
  // The digit is looked for right after the last letter, so a whole reference takes 4, 6 or 8
  // bytes.
  const int digit = WideCodeAt(text + r.bytes, end);
  if (digit >= kCodeDigit0 && digit <= kCodeDigit9) {
    r.digit = digit - kCodeDigit0;
    r.bytes += 2;
  }
  *ref = r;
  return 1;
}

int LookupSpeakerName(const char* name) {
  const GameexeTableConfig& tables = Gameexe.tables;
  // The configured count is capped at the table's size, and of several entries with the same name
  // the first one wins.
  const int count = std::min(tables.namaeCount, kNamaeCount);
  for (int i = 0; i < count; ++i) {
    const NamaeEntry& entry = tables.namae[i];
    if (std::strncmp(entry.name, name, kNamaeNameSize) == 0) return i;
  }
  return -1;
}

// The counterpart of ColourTextBySpeaker, applied before the name is printed. Mode 1 colours name
// and text, mode 2 only the text and mode 3 only the name.
void ColourSpeakerName(int window, int namaeIndex) {
  if (namaeIndex < 0 || namaeIndex >= kNamaeCount) {
    ResetMsgWinNameState(window);
    return;
  }
  const NamaeEntry& entry = Gameexe.tables.namae[namaeIndex];
  if (entry.value[0] == 1 || entry.value[0] == 3) {
    SetMsgWinTextColor(window, entry.value[2], entry.value[1]);
  } else if (entry.value[0] == 2) {
    SetMsgWinTextColor(window, -1, -1);
  }
}

// Returns 0 when no name opens here or the window is out of range, and 1 when a name was met.
// After a 1 the script position may be unchanged, which means the windows were animating and the
// name has to be handled again.
int HandleSpeakerName(InterpContext& ctx, SceneRecord& rec) {
  const int window = ctx.msgWindow;
  if (window < 0 || window >= kMsgWinCount) return 0;
  // Most characters open no name, which is asked first: the caller holds any other character
  // while the windows animate.
  const std::uint8_t* end = rec.bytecode + rec.size;
  if (!IsNameOpen(
          WideCodeAt(reinterpret_cast<const char*>(rec.cur), reinterpret_cast<const char*>(end)))) {
    return 0;
  }
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  const bool nameBox = HasNameBox(window);
  // With a name box and VoiceOnlyHideText at 0 the name is prepared while the windows still
  // animate; otherwise it waits here, before anything is changed.
  if (!(nameBox && VoiceOnlyHideText == 0) && IsMsgWinAnimating() != 0) {
    SetMsgWinPriority(window, kMsgWinFrontPriority);
    return 1;
  }
  MsgWinWork& work = MsgWinWorks[window];
  DiscardMsgWinName(window);
  ParsedName parsed;
  ParseSpeakerName(rec.cur + 2, end, &parsed);

  const int index = LookupSpeakerName(parsed.text);
  ColourSpeakerName(window, index);
  work.namaeIndex = index;
  // A table entry can show another name than the script wrote; an unknown speaker is shown as
  // written.
  const char* shown = index < 0 ? parsed.text : Gameexe.tables.namae[index].shownName;

  MemFree(work.pendingText);
  work.pendingPos = 0;
  // ExpandTextEscapes would give no block for an empty name. One byte keeps pendingText allocated,
  // without which ContinuePendingMsgText would return before it finishes the name.
  if (shown[0] == '\0') {
    MemAlloc(work.pendingText, 1, "NULLNAME");
  } else {
    work.pendingText = ExpandTextEscapes(shown);
  }
  const char* name = work.pendingText.data != nullptr ? work.pendingText.As<const char>() : "";
  SetNameStore(window, name);

  if (settings.nameMod == 0) {
    // pendingPos counts from one: 1 means nothing is printed yet, and 0 means no name is waiting.
    work.pendingPos = 1;
    SetSavePointTitleOnce(name);
  } else {
    if (nameBox) {
      PrintMsgWinName(window, name);
      SetSavePointTitleOnce(name);
    }
    work.layout.nameState = 2;
  }
  // While the name is still to be printed the window must keep the name's colour, so
  // ContinuePendingMsgText switches to the text colour in that case.
  if (work.pendingPos == 0) ColourTextBySpeaker(window);
  FsMsgBkSetNameOfWin(window, name);

  // Returning here leaves rec.cur on the bracket, so the next call handles the whole name once
  // more.
  if (nameBox && IsMsgWinAnimating() != 0) {
    SetMsgWinPriority(window, kMsgWinFrontPriority);
    return 1;
  }
  rec.cur = parsed.next;
  // Applied only after the position has moved on, so the repeated calls above do not apply a
  // marker twice.
  for (const NameMarker& marker : parsed.markers) {
    HandleReadMarker(marker.flag, ctx.scene, marker.kind);
  }
  if (nameBox && settings.nameReturn != 0) BreakMsgWinLine(window, 0, 0);
  return 1;
}

int ExpandNameVarRef(InterpContext& ctx, SceneRecord& rec) {
  const int window = ctx.msgWindow;
  const auto* pos = reinterpret_cast<const char*>(rec.cur);
  const auto* end = reinterpret_cast<const char*>(rec.bytecode + rec.size);
  NameVarRef ref;
  if (ParseNameVarRef(pos, end, &ref) == 0) return 0;
  if (IsMsgWinAnimating() != 0) {
    SetMsgWinPriority(window, kMsgWinFrontPriority);
    return 1;
  }
  // Text left from an earlier reference is dropped before the new text takes its place.
  FreeQueuedText(rec);
  rec.cur += ref.bytes;
  const std::string text = NameVarText(ref);
  // An empty variable prints nothing, but its reference has already been stepped over, so the
  // script goes on behind it.
  if (text.empty()) return 1;
  rec.queuedText = BlockOf(text, ref.digit < 0 ? "VYK_FORMAT_STR" : "VYK_FORMAT_STR_");
  // The position points into the queued block, so it is valid only as long as that block.
  if (rec.queuedText.data != nullptr) rec.queuedTextPos = rec.queuedText.As<const char>();
  return 1;
}

void ContinueNameVarText(InterpContext& ctx, SceneRecord& rec) {
  if (rec.queuedTextPos != nullptr && *rec.queuedTextPos != '\0') {
    PrepareTextOutput(ctx, rec, kTextPrepareMessage);
    // The text stays queued, and the next call tries again from the same character.
    if (IsMsgWinAnimating() != 0) {
      SetMsgWinPriority(ctx.msgWindow, kMsgWinFrontPriority);
      return;
    }
    PrintMessageText(ctx, rec, kPrintByFirstByte, 0);
  }
  // Asked again after printing, because only a text printed to its end may be freed; what remains
  // waits for the next call.
  if (rec.queuedTextPos == nullptr || *rec.queuedTextPos == '\0') FreeQueuedText(rec);
}

// Finishes a name that HandleSpeakerName left pending. In mode 0 it may take several calls, with
// pendingPos marking how far the text has got; in the other modes one call is enough.
void ContinuePendingMsgText(InterpContext& ctx, SceneRecord& rec) {
  const int window = ctx.msgWindow;
  if (window < 0 || window >= kMsgWinCount) return;
  MsgWinWork& work = MsgWinWorks[window];
  if (work.pendingText.data == nullptr || work.pendingPos == 0) return;
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  const char* text = work.pendingText.As<const char>();
  if (work.pendingPos == 1) SetNameStore(window, text);
  if (settings.nameMod == 0) {
    if (text[work.pendingPos - 1] != '\0') {
      PrepareTextOutput(ctx, rec, kTextPrepareMessage);
      if (IsMsgWinAnimating() != 0) {
        SetMsgWinPriority(window, kMsgWinFrontPriority);
        return;
      }
      PrintMessageText(ctx, rec, kPrintByFirstByte, 1);
    }
    // A pendingPos of 0 is tested first, as it would index before the text. For a name of four
    // bytes the end is reached at 5, where text[4] is the terminator.
    if (work.pendingPos == 0 || text[work.pendingPos - 1] != '\0') return;
    work.pendingPos = 0;
    work.layout.nameState = 1;
    if (settings.nameReturn != 0) BreakMsgWinLine(window, 0, 1);
  } else {
    if (settings.nameMod == 1) {
      PrepareTextOutput(ctx, rec, kTextPrepareMessage);
      if (HasNameBox(window)) {
        PrintMsgWinName(window, text);
        if (settings.nameReturn != 0) BreakMsgWinLine(window, 0, 1);
      }
    }
    work.pendingPos = 0;
    work.layout.nameState = 2;
  }
  // Reached only when the name is complete, so the text colour does not spill into a name printed
  // in part.
  ColourTextBySpeaker(window);
}

namespace {

// The flag set and counted, and the read state and read skip updated by what was read before.
void ApplyReadMarker(int flag, int scene, int kind, int read) {
  // During a special call the flag is still recorded, but the skip state and readTextState stay as
  // they were.
  if (SpecialCallActive != 0) {
    if (read == 0) {
      SetReadFlag(scene, flag);
      ++ReadFlags[scene].setCount;
    }
    return;
  }
  const int jumpUse = Gameexe.program.readJumpSystemUse;
  // With readJumpSystemUse 1 read skip is always subject to the markers, with 2 only while
  // skipUnread is 0, and with other values not at all.
  const bool skipApplies = jumpUse == 1 || (jumpUse == 2 && SystemSave.skipUnread == 0);
  SaveStateBlock& block = LiveStateBlock;
  SkipInputsChanged = 1;
  if (read == 0) {
    if (skipApplies) {
      // This has to look at readSkipMode before the next line clears it: the replay is requested
      // only when a running skip is stopped by a marker of kind 0.
      if (kind == 0 && SkipSwitches.readSkipMode != 0) PendingVoiceReplay = 1;
      SkipSwitches.readSkipMode = 0;
    }
    SetReadFlag(scene, flag);
    // Reached only for a flag that was not set before, so passing the same marker again does not
    // raise the count.
    ++ReadFlags[scene].setCount;
    block.readTextState = 0;
    return;
  }
  // State 2 is kept and other values become 1. The difference matters below, where a marker of
  // kind 1 starts the skip only in state 2.
  if (block.readTextState != 2) block.readTextState = 1;
  if (!skipApplies) return;
  // The skip is wanted either by the saved setting or by the debug setting, which Scroll Lock
  // suspends while it is on.
  const bool asked =
      SystemSave.autoReadSkip != 0 || (Gameexe.debug.autoReadJump == kAutoReadJumpOn &&
                                       !platform::IsKeyToggled(platform::kVkScroll));
  if (asked && block.skipAllowed != 0 && block.readSkipForbidden == 0 && block.skipEnabled != 0 &&
      (kind == 0 || block.readTextState == 2)) {
    SkipSwitches.readSkipMode = 1;
  }
}

}  // namespace

void HandleReadMarker(int flag, int scene, int kind) {
  const int read = TestReadFlag(scene, flag);
  // An answer other than 0 or 1 is taken as no usable flag, and nothing is recorded for that
  // scene.
  if (read != 0 && read != 1) return;
  ApplyReadMarker(flag, scene, kind, read);
  if (DebugModeFlag != 0) {
    const int keepSelection = kind == 0 ? 1 : 0;
    // read still holds the answer from before the flag was set above, so the debugger learns
    // whether the text was new.
    if (read == 0) {
      TellDebugger(InterpreterDebugger.showReadFlagInfoPosition, scene, flag, keepSelection);
    } else {
      TellDebugger(InterpreterDebugger.setReadFlagInfoPosition, scene, flag, keepSelection);
    }
  }
}

}  // namespace sf
