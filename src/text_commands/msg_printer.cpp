#include "text_commands/msg_printer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/koe_player.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "text/bitmap_text.h"
#include "text/fonts.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/text_codes.h"
#include "text_commands/msg_speed.h"

namespace sf {

int PendingVoiceReplay = 0;
int VoiceOnlyBracketDepth = 0;
int VoiceOnlyBracketClosed = 0;
int MsgKeyWaitAuto = 0;

namespace {

const char kOverflowText[] =
    "\x81\x9a\x8c\x78\x8d\x90\x81\x46\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x82\xaa\x83\x49"
    "\x81\x5b\x83\x6f\x81\x5b\x83\x74\x83\x8d\x81\x5b\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "\x42";  // "★警告：メッセージがオーバーフローしました。"
const char kOverflowComment[] =
    "\x8e\xa9\x93\xae\x93\x49\x82\xc9\x83\x4c\x81\x5b\x91\xd2\x82\xbf\x8f\x88\x97\x9d\x82\xf0"
    "\x8d\x73\x82\xa2\x82\xdc\x82\xb7\x81\x42";  // "自動的にキー待ち処理を行います。"

// Where the character comes from, in order of precedence.
enum TextSource : int { kSourcePending = 0, kSourceExpanded = 1, kSourceScene = 2 };

// The text a source reads: the position and the end of its text.
struct SourceText {
  int source = kSourceScene;
  const char* pos = nullptr;
  const char* end = nullptr;
};

SourceText ChooseSource(const MsgWinWork& work, const SceneRecord& rec) {
  if (work.pendingText.data != nullptr && work.pendingPos != 0) {
    const char* pos = work.pendingText.As<const char>() + work.pendingPos - 1;
    return {kSourcePending, pos, pos + std::strlen(pos)};
  }
  if (rec.queuedText.data != nullptr && rec.queuedTextPos != nullptr) {
    return {kSourceExpanded, rec.queuedTextPos, rec.queuedTextPos + std::strlen(rec.queuedTextPos)};
  }
  return {kSourceScene, reinterpret_cast<const char*>(rec.cur),
          reinterpret_cast<const char*>(rec.bytecode + rec.size)};
}

// Moves the source's read position on by bytes.
void AdvanceSource(const SourceText& text, MsgWinWork& work, SceneRecord& rec, int bytes) {
  switch (text.source) {
    case kSourcePending:
      work.pendingPos += bytes;
      break;
    case kSourceExpanded:
      rec.queuedTextPos += bytes;
      break;
    default:
      rec.cur += bytes;
      break;
  }
}

void TrackVoiceOnlyBrackets(int code) {
  if (VoiceOnlyHideText == 0) return;
  if (VoiceOnlyBracketClosed != 0) {
    VoiceOnlyHideText = 0;
    VoiceOnlyBracketClosed = 0;
    return;
  }
  if (IsOpeningBracket(code)) {
    ++VoiceOnlyBracketDepth;
  } else if (IsClosingBracket(code)) {
    if (VoiceOnlyBracketDepth == 1) {
      VoiceOnlyBracketClosed = 1;
      VoiceOnlyBracketDepth = 0;
    } else if (VoiceOnlyBracketDepth > 1) {
      --VoiceOnlyBracketDepth;
    }
  }
}

// With MESSAGE_MOD 1 the first character of a text decides whether it is speech or narration;
// a change of kind starts a new line, or a new page when no line is left.
void TrackMessageModKind(int window, int source, int code, int fromScene) {
  MsgWinWork& work = MsgWinWorks[window];
  if (Gameexe.windows.msgWin[window].messageMod != 1 || work.msgKind != 0) return;
  work.msgKind = IsOpeningBracket(code) || source == kSourcePending ? 2 : 1;
  if (work.kindBreakRequest == 0 || work.msgKind == work.msgKindPrevious) return;
  if (FitsNextMsgWinLine(window) != 0) {
    BreakMsgWinLine(window, fromScene, 1);
  } else {
    work.forcePageEnd = 1;
  }
}

// How the character may end a line: 0 it needs room for one more, 1 it may take the last cell,
// 2 it may hang half over the end.
int LineBreakClass(int window, const PrintChar& c) {
  if (c.isPicto != 0) return Gameexe.program.eMojiKinsoku != 0 ? 1 : 0;
  if (Gameexe.windows.msgWin[window].kinsokuUse == 0) return 0;
  if (IsLineStartProhibited(c.code, c.mode == kPrintTwoByte ? 0 : 1) == 0) return 0;
  return c.mode == kPrintTwoByte ? 1 : 2;
}

void HandleMsgOverflow(InterpContext& ctx, int window, const SourceText& text, SceneRecord& rec,
                       const PrintChar& c, int fit) {
  MsgWinState& state = MsgWinStates[window];
  MsgWinWork& work = MsgWinWorks[window];
  state.clearMode = 1;
  if (work.overflowWaitSuppressed != 0) {
    work.overflowWaitSuppressed = 0;
  } else if (SkipActive != 0) {
    EnterPrinterWait(kProcDisp);
  } else {
    EnterMsgKeyWait(ctx, 1, 1);
  }
  // A speaker name printed into the text is printed again at the top of the new page. A name that
  // did not fit a page goes on where it stopped, and after a page that held only the name the text
  // goes on without it, so that every page moves the text on.
  if (work.pendingText.data != nullptr && text.source != kSourcePending && work.nameOnlyPage == 0) {
    work.pendingPos = 1;
    work.lineRestarted = 1;
  }
  work.nameOnlyPage = work.pendingText.data != nullptr && work.pendingPos != 0 ? 1 : 0;
  if (work.pendingText.data == nullptr || Gameexe.windows.msgWin[window].nameMod != 0) {
    work.lineKeepIndent = 1;
  }
  // Without a text area the character can never be printed: it is lost.
  if (fit == 0) AdvanceSource(text, work, rec, c.bytes);
  DebugMsgReport(kOverflowText, kOverflowComment, kDebugMsgWarning, kDebugMsgNoCategory);
}

void ApplyNameIndent(int window, int code, int isPicto) {
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  int& nameState = work.layout.nameState;
  // Most characters have no name state to settle, and then the bracket is not looked up.
  if (nameState == 0 || (IsOpeningBracket(code) && isPicto == 0)) return;
  if (nameState == 1) {
    state.textX += work.layout.pitchX;
    if (Gameexe.windows.msgWin[window].indentUse != 0) state.lineStartX = state.textX;
    nameState = 0;
  } else if (nameState == 2) {
    nameState = 0;
  }
}

// After an opening bracket that followed a name, continuation lines start under the character
// after the bracket.
void FinishNameIndent(int window) {
  int& nameState = MsgWinWorks[window].layout.nameState;
  if (nameState == 0) return;
  MsgWinState& state = MsgWinStates[window];
  if (Gameexe.windows.msgWin[window].indentUse != 0) state.lineStartX = state.textX;
  nameState = 0;
}

void OutputMsgChar(int window, int source, const PrintChar& c, int wrapped) {
  const int fromScene = source != kSourcePending ? 1 : 0;
  if (fromScene != 0) {
    MsgWinWorks[window].nameOnlyPage = 0;
    AddSavePointMessageChar(c.code);
    if (c.isPicto != 0) {
      for (int i = 1; i < 4; ++i) AddSavePointMessageChar(c.picto.codes[i]);
    }
  }
  // A space that a wrap put at the start of a line is not shown; the full-screen backlog lays its
  // text out afresh and keeps the scene's spaces.
  if (wrapped != 0 && c.isPicto == 0 && (c.code == kCodeWideSpace || c.code == ' ')) {
    if (fromScene != 0) FsMsgBkAppendCharOfWin(window, MsgWinStates[window].mojiSize, c.code, 0, 0);
    return;
  }
  if (DebugModeFlag != 0) {
    if (c.isPicto != 0) {
      for (int code : c.picto.codes) AppendTextLogChar(code);
    } else {
      AppendTextLogChar(c.code);
    }
  }
  TrackMsgWinRubyBase(window);
  if (c.isPicto != 0) {
    PutMsgWinPicto(window, c.picto.number, c.picto.kind, fromScene, -1, 0, 1, 1);
  } else {
    PutMsgWinChar(window, c.code, c.mode != kPrintTwoByte ? 1 : 0, fromScene, -1, 0, 1, 1);
  }
}

}  // namespace

PrintChar DecodeMsgChar(const char* pos, const char* end, int mode) {
  PrintChar c;
  if (pos >= end) return c;
  if (mode == kPrintByFirstByte) {
    const auto lead = static_cast<unsigned char>(pos[0]);
    mode = lead >= 0x80 && lead <= 0xFD ? kPrintTwoByte : kPrintOneByte;
  }
  c.mode = mode;
  if (mode == kPrintEscaped) {
    c.code = end - pos >= 2 ? static_cast<unsigned char>(pos[1]) : 0;
    c.bytes = end - pos >= 2 ? 2 : 1;
  } else if (mode == kPrintTwoByte) {
    c.code = ParsePictoEscape(pos, end, &c.picto, &c.isPicto);
    c.bytes = c.isPicto != 0 ? 8 : (c.code > 0xFF ? 2 : 1);
  } else {
    c.code = static_cast<unsigned char>(pos[0]);
  }
  return c;
}

void StampMessageStart() {
  MsgTextStartTime = WaitClock;
  AutoMode.start = WaitClock;
  AutoMode.textPartDone = 0;
  AutoMode.messageStart = 1;
}

void PrepareMsgWinForText(int window) {
  MsgWinWorks[window].keyWaited = 0;
  if (LastSelList.items.data != nullptr && LastSelList.window == window) {
    if (MsgWinIsOpen(window) != 0) MsgWinCountChange(window);
    FreeSelList(&LastSelList);
  }
  RelayoutMsgWinIfResized(window);
}

void MarkMsgWinCharTaken(int window) {
  MsgWinWork& work = MsgWinWorks[window];
  if (work.shown != 0 || VoiceOnlyHideText == 0) KoeOnlyMark = 0;
  ++MsgSpeedCount;
  work.overflowWaitSuppressed = 0;
  work.used = 1;
  SetMsgWinPriority(window, kMsgWinFrontPriority);
}

int RunMsgOpenWait(int window) {
  const MsgWinWork& work = MsgWinWorks[window];
  if (((work.used == 0 || work.clearState != 0) && MsgWinOpenWait == 0) || MsgWinOpenWait == 1) {
    MsgWinOpenWait = 2;
    SetTextFont(-1, MsgWinStates[window].mojiSize, -1, -1, 1);
    if (SkipTextWait == 0) {
      EnterPrinterWait(kProcNopMessWaitStartTime);
      return 1;
    }
  }
  if (MsgWinOpenWait == 2) {
    MsgWinOpenWait = 0;
    MsgSpeedBase = AnimClock;
    MsgSpeedCount = 0;
  }
  return 0;
}

void PlayPendingVoiceReplay() {
  if (PendingVoiceReplay == 0) return;
  RestartMessageKoe();
  PendingVoiceReplay = 0;
}

void EnterPrinterWait(int state) {
  PushCurrentProcState();
  SetProcState(state, nullptr);
}

namespace {

// The printer's steps before a character is read. true when the printer must wait.
bool PreparePrinter(int window) {
  PlayPendingVoiceReplay();
  PrepareMsgWinForText(window);
  // The window opens before its first character; the schedule starts once it is open.
  return RunMsgOpenWait(window) != 0;
}

#ifndef NDEBUG
// Runs the preparation left out for a character and stops the program unless it changed nothing.
void CheckPrinterPrepared(int window) {
  static MsgWinWork work;
  static MsgWinState state;
  std::memcpy(static_cast<void*>(&work), &MsgWinWorks[window], sizeof work);
  std::memcpy(&state, &MsgWinStates[window], sizeof state);
  const int marks[] = {PendingVoiceReplay, MsgWinOpenWait, MsgSpeedBase, MsgSpeedCount};
  const void* choice = LastSelList.items.data;
  const bool waits = PreparePrinter(window);
  const int marksAfter[] = {PendingVoiceReplay, MsgWinOpenWait, MsgSpeedBase, MsgSpeedCount};
  if (!waits && choice == LastSelList.items.data &&
      std::memcmp(&work, &MsgWinWorks[window], sizeof work) == 0 &&
      std::memcmp(&state, &MsgWinStates[window], sizeof state) == 0 &&
      std::memcmp(marks, marksAfter, sizeof marks) == 0) {
    return;
  }
  std::fprintf(stderr, "sunfable: printer of window %d taken as prepared, but is not\n", window);
  std::abort();
}
#endif

// PrintMessageText, the printer prepared for the window or not. true when the character went out:
// its preparation leaves the window used and open, with nothing to replay or lay out again.
bool PrintMessageTextOf(InterpContext& ctx, SceneRecord& rec, int mode, int noWait, bool prepared) {
  const int window = ctx.msgWindow;
  if (window < 0 || window >= kMsgWinCount) {
    DebugMsgReport(kBadMsgWindowText, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return false;
  }
  MsgWinWork& work = MsgWinWorks[window];
#ifndef NDEBUG
  if (prepared) CheckPrinterPrepared(window);
#endif
  if (!prepared && PreparePrinter(window)) return false;

  const SourceText text = ChooseSource(work, rec);
  const int fromScene = text.source != kSourcePending ? 1 : 0;
  if (fromScene != 0 && LiveStateBlock.readTextState == 1) {
    LiveStateBlock.readTextState = 2;
    SkipInputsChanged = 1;
  }
  const PrintChar c = DecodeMsgChar(text.pos, text.end, mode);
  TrackVoiceOnlyBrackets(c.code);
  TrackMessageModKind(window, text.source, c.code, fromScene);

  const int lineClass = LineBreakClass(window, c);
  const int room =
      CheckMsgWinRoom(window, Gameexe.windows.msgWin[window].keyCurMod == 2 ? lineClass : 0);
  if (room == 0 || room == 1) {
    HandleMsgOverflow(ctx, window, text, rec, c, room);
    return false;
  }
  MarkMsgWinCharTaken(window);
  AdvanceSource(text, work, rec, c.bytes);
  if (MsgPageCharCount == 0) StampMessageStart();
  ++MsgPageCharCount;

  int wrapped = 0;
  if (FitsOnMsgWinLine(window, lineClass) == 0) {
    BreakMsgWinLine(window, fromScene, 1);
    wrapped = 1;
  }
  ApplyNameIndent(window, c.code, c.isPicto);
  OutputMsgChar(window, text.source, c, wrapped);
  FinishNameIndent(window);
  if (SkipTextWait == 0 && noWait == 0 && VoiceOnlyHideText == 0) WaitMsgTextSpeed();
  MsgTextChanged = 1;
  return true;
}

}  // namespace

void PrintMessageText(InterpContext& ctx, SceneRecord& rec, int mode, int noWait) {
  PrintMessageTextOf(ctx, rec, mode, noWait, false);
}

bool PrintMessageChar(InterpContext& ctx, SceneRecord& rec, int mode, bool prepared) {
  return PrintMessageTextOf(ctx, rec, mode, 0, prepared);
}

void EnterMsgKeyWait(InterpContext& ctx, int page, int autoWait) {
  PlaceKeyWaitCursor(page, ctx.msgWindow);
  const SaveStateBlock& block = LiveStateBlock;
  const int timeOut =
      block.keyWaitTimeOutOn != 0 && block.keyWaitTimeOut != 0 ? block.keyWaitTimeOut : 0;
  ActiveWaitTimers.timers[kMessageKeyLimitTimer] = {WaitClock, timeOut, 0};
  MsgKeyWaitAuto = autoWait;
  // The mouse must rest again from the start of this wait before auto mode may end it.
  AutoMode.restRestart = 1;
  for (ButtonSetInput& set : ButtonSets) {
    set.hovered = -1;
    set.pressStart = -1;
  }
  EnterPrinterWait(kProcMsgKeyWait);
}

}  // namespace sf
