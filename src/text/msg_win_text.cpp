// What a message window holds: characters and pictographs at its text position, line breaks,
// the speaker-name box, ruby, the eight faces, page clears with the hand-over to the backlog, the
// key-wait and choice cursors, and the queries whether any window is open or visible.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "base/untouched_pages.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "text/fonts.h"
#include "text/koe_replay_icons.h"
#include "text/msg_backlog.h"
#include "text/msg_store.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_codes.h"
#include "text/text_images.h"

namespace sf {

int MsgWinHiddenFlag = 0;

namespace {

// The hooks' neutral answers: nothing skips, nothing is hidden, nothing needs clearing.
int NoAnswer() { return 0; }
void NoAction() {}
void NoQuake(int, int, int* x, int* y) { *x = *y = 0; }

}  // namespace

// Only the low byte of the argument counts, so 256 acts as 0. An unchanged value returns before
// the open windows are invalidated, which keeps repeated calls from causing redraws.
void SetMsgWinHiddenFlag(int hidden) {
  const int value = hidden & 0xFF;
  if (value == MsgWinHiddenFlag) return;
  MsgWinHiddenFlag = value;
  InvalidateOpenMsgWins();
}

int MsgWinInterruptSwitch = 0;

// Returns 1 only when the switch really changed, so a caller can tell whether the open windows
// were invalidated. The value is compared and kept whole, without the masking SetMsgWinHiddenFlag
// does; 1 and 2 are different settings here.
int SetMsgWinInterruptSwitch(int on) {
  if (on == MsgWinInterruptSwitch) return 0;
  MsgWinInterruptSwitch = on;
  InvalidateOpenMsgWins();
  return 1;
}

// The code below calls hooks without a null test, so an entry it uses must hold a callable
// function. Most queries answer 0, but a neutral answer is not the same everywhere: the button,
// collect and mode-icon switches answer 1, and hooks that return an index answer -1 for none.
constexpr MsgWinHooks kNeutralMsgWinHooks = {
    .textSkip = NoAnswer,
    .specialCallActive = NoAnswer,
    .windowsPutAway = NoAnswer,
    .fullScreenBacklogShown = NoAnswer,
    .clearSkipKeyLatch = NoAction,
    .layerQuakeOffsets = NoQuake,
    .cursorOutsidePicture = NoAnswer,
    .buttonSwitchOn = [](int) { return 1; },
    .buttonUsable = [](int, int) { return 1; },
    .frameButtonMouse = [](int, int) { return 0; },
    .mouseOnFrameButton = NoAnswer,
    .extraButtonState = [](int) { return 0; },
    .readSkipping = NoAnswer,
    .inBacklog = NoAnswer,
    .choiceDimGroup = [](int) { return -1; },
    .hiddenForSpecialCall = [](int) { return 0; },
    .enterAnmState = [](int, int) {},
    .leaveAnmState = NoAction,
    .skipKeyHeld = NoAnswer,
    .instantAnimations = NoAnswer,
    .noFadeSkip = NoAnswer,
    .sysBtnStartOpenClose = [](int, int) { return 0; },
    .sysBtnFading = NoAnswer,
    .releaseLastSelList = NoAction,
    .msgKeyWaiting = NoAnswer,
    .selHoveredItem = [](int, MsgWinSelItem*) { return 0; },
    .showButtonAreas = NoAnswer,
    .activeSelWindow = [] { return -1; },
    .selHoveredPressed =
        [](int* hovered, int* pressed) {
          *hovered = -1;
          *pressed = -1;
        },
    .btnChoiceWait = NoAnswer,
    .backlogDistance = NoAnswer,
    .choicesHiddenForCall = NoAnswer,
    .keyWaitCursorNo =
        [](int page) {
          // Read from the configuration at each call, so a table copied before the configuration
          // was loaded still gives the configured cursor.
          return page != 0 ? Gameexe.program.keyWaitPCursor : Gameexe.program.keyWaitRCursor;
        },
    .msgBkCollect = [] { return 1; },
    .msgBkState = NoAnswer,
    .msgBkRepeat = NoAnswer,
    .leaveFsMsgBk = NoAction,
    .modeIconSwitch = [](int) { return 1; },
};
MsgWinHooks MsgWinEngine = kNeutralMsgWinHooks;

// Replaces the whole table at once; hooks installed one by one have to be installed again
// afterwards.
void ResetMsgWinHooks() { MsgWinEngine = kNeutralMsgWinHooks; }

namespace {

// "★警告：リターンの途中でルビが来たので無視しました。"
constexpr char kRubyAcrossBreakWarning[] =
    "\x81\x9a\x8c\x78\x8d\x90\x81\x46\x83\x8a\x83\x5e\x81\x5b\x83\x93\x82\xcc\x93\x72\x92\x86\x82"
    "\xc5\x83\x8b\x83\x72\x82\xaa\x97\x88\x82\xbd\x82\xcc\x82\xc5\x96\xb3\x8e\x8b\x82\xb5\x82\xdc"
    "\x82\xb5\x82\xbd\x81\x42";

// The name box keeps this margin around its text.
constexpr int kNameMargin = 6;
// Two more than kNameMargin, because SetMsgWinName adds 2 to the box beyond both margins. With no
// letter spacing, a name that fills its box is 14 narrower than it, and 14 - 8 puts the text back
// at 6, the left margin.
constexpr int kNameRightMargin = 8;

// The gate before window indexes the state, work and settings arrays. Window numbers such as -1
// are passed around to mean none, so the lower bound matters as much as the upper one.
bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

MsgWinSettings& Settings(int window) { return Gameexe.windows.msgWin[window]; }

// A negative width or height marks a window that has no text area. A size of 0 still counts as
// having one.
bool HasTextArea(const MsgWinWork& work) {
  return work.layout.bufWidth >= 0 && work.layout.bufHeight >= 0;
}

// The colour-table indices a window's text is drawn in: the speaker's while the player's
// speaker-colour switch is on and the window has a speaker colour; no shadow (-1) without
// MOJI_SHADOW.
struct TextColours {
  int text;
  int shadow;
};
// Text and shadow fall back separately: with the switch on, a speaker colour of 5 and a speaker
// shadow of -1, the text is drawn in 5 over the window's ordinary shadow colour. The window number
// is not checked here.
TextColours ColoursOf(int window) {
  const MsgWinState& state = MsgWinStates[window];
  const bool speaker = SystemSave.shownSwitches[3] != 0;
  TextColours colours;
  colours.text = speaker && state.speakerColor != -1 ? state.speakerColor : state.mojiColor;
  colours.shadow = -1;
  if (Settings(window).mojiShadow != 0) {
    colours.shadow =
        speaker && state.speakerShadowColor != -1 ? state.speakerShadowColor : state.shadowColor;
  }
  return colours;
}

// An index outside the table gives null instead of a read past it. This is how a shadow of -1 from
// ColoursOf reaches the glyph functions as no shadow colour.
const std::uint8_t* ColourBytes(int index) {
  if (index < 0 || index >= kColorTableSize) return nullptr;
  return Gameexe.tables.colorTable[index].component;
}

// While text is skipped it goes out without its shadow.
bool ShadowSwitch() { return MsgWinEngine.textSkip() == 0; }

// Left out, the shadow argument asks the text-skip hook at the moment of the call. The replay code
// passes its own decision instead, so that one page is drawn alike throughout.
void SelectWindowFont(int size, bool shadow = ShadowSwitch()) {
  SetTextFont(-1, size, shadow ? -1 : 0, -1, 1);
}

// Renders one glyph into a new record of the buffer.
void DrawGlyphInto(MojiBuffer& buffer, int code, int x, int y, int size, TextColours colours,
                   int group, int dim, bool withShadow = ShadowSwitch()) {
  // Body text, names and ruby use different sizes with the same text font, so the font is selected
  // before each glyph and never assumed to be left over from the last one.
  SelectWindowFont(size, withShadow);
  AddCharGlyph(buffer, size, x, y, group, dim, code, ColourBytes(colours.text),
               ColourBytes(colours.shadow));
}

// The bytes of the character at text (a lead byte before the end takes its trail byte).
int CharBytes(const char* text) { return StrCharBytes(text); }

// Packs a two-byte character with its lead byte high: the bytes 82 and A0 (hex) become 82A0, while
// a single byte 41 stays 41.
int CharCode(const char* text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (CharBytes(text) == 1) return lead;
  return lead << 8 | static_cast<unsigned char>(text[1]);
}

// Copies a face name into its field, cut on a character boundary, upper-cased.
void CopyFaceName(char (&field)[kFaceNameSize], const char* name) {
  // The whole field is cleared first because LoadFace copies all of it into the window state with
  // memcpy; bytes behind the name would otherwise come from an uninitialised buffer.
  std::memset(field, 0, sizeof field);
  StrCopy(field, name, kFaceNameSize);
  StrChangeCase(field, true);
}

// Both names are cut and upper-cased before they are compared, so "a01" and "A01" are the same
// face and are not loaded twice. A different mode, or a slot of -1, loads even under the same
// name.
void LoadFace(int window, int face, const char* name, int mode) {
  MsgWinFaceState& state = MsgWinStates[window].faces[face];
  MsgWinFaceWork& work = MsgWinWorks[window].faces[face];
  char upper[kFaceNameSize];
  CopyFaceName(upper, name);
  char current[kFaceNameSize];
  CopyFaceName(current, state.name);
  if (work.slot != -1 && std::strcmp(upper, current) == 0 && mode == state.mode) return;
  // The former face goes before the new one is loaded, so a failed load leaves an empty slot and
  // not the previous picture.
  ReleaseMsgWinFace(window, face);
  // A missing file is reported by the file system; the face then stays empty.
  work.slot = G00FsLoad(upper, mode, 0, 0, 0, 0, 0);
  // The state takes the new name and mode only after a successful load, so it does not name a
  // picture the slot does not hold.
  if (work.slot == -1) return;
  std::memcpy(state.name, upper, sizeof state.name);
  state.mode = mode;
}

// The page-clear steps shared by the frame's clear and the immediate one: the store emptied (the
// name kept unless the whole page goes and no name was set on it), the glyphs and the page state
// dropped, the pending faces applied and, unless kept, the text position reset.
void ClearPageOf(int window, bool full, bool resetPos) {
  // The optimiser cannot carry the callers' bound through the calls below: it is checked here.
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  MsgWinEngine.clearSkipKeyLatch();
  MsgWinOpenWait = 1;
  // nameSetThisPage means the name was printed for the page that is about to begin. A full clear
  // must then spare it, both here in the store and further down in the name box.
  if (full && work.nameSetThisPage == 0) {
    FreeMsgStore(work.msgStore);
  } else {
    FreeMsgStoreKeepName(work.msgStore);
  }
  if (HasTextArea(work)) {
    if (work.used != 0) EmptyMsgWinGlyphs(work);
    work.used = 0;
    work.overflowWaitSuppressed = 0;
    work.lineRestarted = work.lineKeepIndent = 0;
    work.kindBreakRequest = work.msgKind = work.msgKindPrevious = 0;
    if (full) {
      work.layout.hasText = 0;
      if (work.nameSetThisPage == 0) DiscardMsgWinName(window);
    }
  }
  // Reset only now, since both the store and the name box above depend on it. The next full clear
  // will drop the name unless it is printed again.
  work.nameSetThisPage = 0;
  work.lineKeepIndent = 0;
  // A full clear passes keep as 0, so faces not meant to outlast the page are released too. A
  // partial clear only brings in the faces that were waiting.
  ApplyPendingMsgWinFaces(window, full ? 0 : 1);
  if (resetPos) ResetMsgWinTextPos(window);
  work.layout.nameState = 2;
  work.forcePageEnd = 0;
  work.deferredLineBreak = 0;
  work.clearState = 0;
  NoteMsgWinTransition(work);
  work.cleared = 1;
  // Has to come after the pending faces are applied: until here the clear mode still says that a
  // page change is due.
  state.clearMode = 0;
  state.pageEndPending = 0;
  work.pageBreak = 0;
  // Taken last, so the emptied store carries the layout as it stands after the name, faces and
  // text position were dealt with.
  SnapshotMsgWinLayout(window);
}

// Marks one window's page for clearing (with all: a new page whatever it held).
void MarkPageClear(int window, bool all) {
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  if (all) {
    state.clearMode = 2;
    work.nameSetThisPage = 0;
    work.lineKeepIndent = 0;
  }
  if (state.clearMode == 0) return;
  // The position goes back to the start at marking time, although the old glyphs stay until the
  // clear is carried out. pageBreak records this, and CommitPendingPageClears then does not reset
  // the position a second time.
  ResetMsgWinTextPos(window);
  work.pageBreak = 1;
  work.lineRestarted = work.lineKeepIndent = 0;
  // 2 asks for a full clear and 1 for a partial one; CommitPendingPageClears turns this into the
  // full argument of ClearPageOf. Any clear mode other than 2 counts as partial.
  work.clearState = state.clearMode == 2 ? 2 : 1;
  NoteMsgWinTransition(work);
}

bool PageGoesToBacklog(int window, bool all) {
  // The clear mode first: it is set on few windows, and the printer asks this for every window
  // before each character.
  if (!all && MsgWinStates[window].clearMode == 0) return false;
  const MsgWinWork& work = MsgWinWorks[window];
  // A page that holds nothing is not worth a backlog entry, and one whose clearState is already
  // set was considered when it was marked, so it does not ask for a second hand-over.
  return work.used != 0 && work.clearState == 0;
}

// The first text after the windows were hidden shows them again; a window without a text area
// takes nothing.
bool StartTextPut(int window) {
  if (!ValidWindow(window)) return false;
  // Done before the text area is tested, so text sent to a valid window without a text area still
  // brings the hidden windows back.
  if (MsgWinHiddenFlag != 0) {
    MsgWinHiddenFlag = 0;
    InvalidateOpenMsgWins();
  }
  return HasTextArea(MsgWinWorks[window]);
}

// A cursor's cells as its image was cut (the cut may hold fewer cells than configured, or take
// the whole picture as one); the configured ones while it has no image.
struct CursorCells {
  int width, height, count, time;
};
// The cursor number indexes both tables unchecked; callers must have made sure that it is below
// kTextCursors.
CursorCells CursorCellsOf(int cursor) {
  const TextCursorImageRecord& cut = TextCursorImage[cursor];
  if (IsTextCursorLoaded(cursor) != 0) return {cut.width, cut.height, cut.count, cut.speed};
  const TextCursorSetting& setting = Gameexe.program.textCursors[cursor];
  return {setting.width, setting.height, setting.frameCount, setting.speed};
}

void StartCursorFrames(AnimValue& frame, int cursor) {
  const CursorCells cells = CursorCellsOf(cursor);
  // A count of 0 would make the last frame -1, so at least one cell is assumed. Eight cells run
  // through frames 0 to 7 in a loop; a single cell stays on frame 0 and does not loop.
  const int count = std::max(cells.count, 1);
  AnimValueSet(frame, 0, count - 1, kAnimOnAnimClock, cells.time, 0,
               count > 1 ? kAnimLoop : kAnimLinear);
}

}  // namespace

// Drawing and storing are separate: the glyph is what is seen now, the store record is what a
// later redraw replays. With both off the text position still moves on, which reserves the room.
// toBackPage has an effect only together with store.
void PutMsgWinChar(int window, int code, int half, int toBackPage, int group, int dim, int draw,
                   int store) {
  if (!StartTextPut(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const TextColours colours = ColoursOf(window);
  if (draw != 0) {
    DrawGlyphInto(work.glyphs, code, state.textX, state.textY, state.mojiSize, colours, group, dim);
  }
  if (store != 0) {
    AppendMsgStoreOfWin(window, 0, state.textX, state.textY, state.mojiSize, code, 0, colours.text,
                        colours.shadow, group, dim);
    if (toBackPage != 0) FsMsgBkAppendCharOfWin(window, state.mojiSize, code, 0, 0);
  }
  // A half-width character takes half the pitch, rounded down: a pitch of 25 moves the position by
  // 12.
  state.textX += half != 0 ? work.layout.pitchX / 2 : work.layout.pitchX;
}

// Works as PutMsgWinChar does, but takes a pictograph number in place of a character code, and the
// position moves on by a full pitch since pictographs have no half-width form here.
void PutMsgWinPicto(int window, int number, int coloured, int toBackPage, int group, int dim,
                    int draw, int store) {
  if (!StartTextPut(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const TextColours colours = ColoursOf(window);
  if (draw != 0) {
    SelectWindowFont(state.mojiSize);
    AddPictoGlyph(work.glyphs, state.mojiSize, state.textX, state.textY, group, dim, number,
                  coloured != 0 ? ColourBytes(colours.text) : nullptr, ColourBytes(colours.shadow));
  }
  if (store != 0) {
    // Kind 2 is drawn in the text colour, kind 1 without one. ReplayMsgStoreRecords reads the same
    // numbers, so the two places must agree.
    const int kind = coloured != 0 ? 2 : 1;
    AppendMsgStoreOfWin(window, kind, state.textX, state.textY, state.mojiSize, 0, number,
                        colours.text, colours.shadow, group, dim);
    if (toBackPage != 0) FsMsgBkAppendCharOfWin(window, state.mojiSize, 0, kind, number);
  }
  state.textX += work.layout.pitchX;
}

// Adds a glyph at the text position without moving it or recording anything. The next character
// put lands on the same spot, and a redraw from the store does not bring this glyph back.
void DrawMsgWinGlyph(int window, int code, int group, int dim) {
  if (!ValidWindow(window)) return;
  const MsgWinState& state = MsgWinStates[window];
  DrawGlyphInto(MsgWinWorks[window].glyphs, code, state.textX, state.textY, state.mojiSize,
                ColoursOf(window), group, dim);
}

void BreakMsgWinLine(int window, int toBackPage, int record) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  state.textX = state.lineStartX;
  state.textY += MsgWinWorks[window].layout.pitchY;
  // An open ruby base has to hear of the break, because its next characters belong to a second
  // stretch on the new line.
  BreakMsgWinRubyLine(window);
  if (record == 0 || DebugModeFlag == 0) return;
  AppendTextLogNewline();
  AppendMsgStoreOfWin(window, 3, state.textX, state.textY, state.mojiSize, 0, 0, -1, -1, -1, 0);
  if (toBackPage != 0) FsMsgBkAppendCharOfWin(window, state.mojiSize, 0, 3, 0);
}

// Carries out a line break that was put off. The request is dropped before anything else, so it
// acts once, and the pending text goes with it. If no further line fits, the page is made to end
// instead of moving the position below the text area.
void MsgWinDeferredLineBreak(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  if (work.deferredLineBreak == 0) return;
  work.deferredLineBreak = 0;
  MemFree(work.pendingText);
  work.pendingPos = 0;
  if (FitsNextMsgWinLine(window) != 0) {
    BreakMsgWinLine(window, 0, 1);
  } else {
    work.forcePageEnd = 1;
  }
}

void ClearMsgWinName(MsgWinWork& work) {
  if (work.nameBoxUsed != 0) ++work.nameDisp.changeCount;
  work.nameBoxUsed = 0;
  // The rectangle the name covered is worked out from its glyphs, so this must run before the
  // buffer is freed. Without it the area would not be redrawn and the old name could stay on
  // screen.
  if (UnionMojiGlyphRects(work.nameGlyphs, work.oldRect2) != 0) {
    work.oldRect2Redraw = 1;
    WakeMsgWin(work);
  }
  MemFree(work.nameGlyphs.block);
  // The record goes back to the empty buffer together with its block, so that the next name does
  // not build on what described the freed glyphs.
  AssignIfChanged(work.nameGlyphs, kNoMojiBuffer);
}

// Only sizes the name box; the callers draw into it afterwards, and only if nameBoxUsed came out
// as 1. A null or empty name leaves the window without a box, since the old one is cleared first.
void SetMsgWinName(const char* name, int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  ClearMsgWinName(work);
  if (name != nullptr && name[0] != 0) {
    const MsgWinSettings& settings = Settings(window);
    const int s = settings.nameMojiSize, r = settings.nameMojiRep;
    // Two counted bytes make a cell, with an odd one rounded up: 7 give 4 cells. nameMojiMin can
    // widen the box for short names but does not cut long ones.
    const int cells = std::max((CountTextBytes(name) + 1) / 2, settings.nameMojiMin);
    // The spacing after the last cell is taken off again. With size 24, spacing 2 and 4 cells the
    // width is 26 * 4 - 2 + 12 + 2 = 116, and the height 24 + 12 + 2 = 38.
    work.nameImageWidth = (s + r) * cells - r + 2 * kNameMargin + 2;
    work.nameImageHeight = s + 2 * kNameMargin + 2;
    work.nameBoxUsed = work.nameImageWidth > 0 && work.nameImageHeight > 0 ? 1 : 0;
    // The same text size with the configured offsets as margins in place of kNameMargin. In the
    // example above an offset of 10 gives 102 + 20 + 2 = 124.
    work.nameTextWidth = (s + r) * cells - r + 2 * settings.nameMojiPos[0] + 2;
    work.nameTextHeight = s + 2 * settings.nameMojiPos[1] + 2;
  }
  ++work.nameDisp.changeCount;
}

namespace {

// Draws the name into the sized name box: from the margin, centred or right-aligned.
void DrawMsgWinNameText(int window, const char* name, TextColours colours, bool shadow) {
  // Goes over the name twice, first to measure it and then to draw it. Both loops must step
  // through bytes and widths alike, or a centred or right-aligned name lands in the wrong place.
  MsgWinWork& work = MsgWinWorks[window];
  const MsgWinSettings& settings = Settings(window);
  const int s = settings.nameMojiSize, r = settings.nameMojiRep;
  const char* end = name + std::strlen(name);
  int textWidth = 0;
  for (const char* p = name; p < end;) {
    // A pictograph escape is 8 bytes of text but takes one full cell. Single-byte characters take
    // half a cell.
    const int bytes = IsPictoEscape(p, end) != 0 ? 8 : CharBytes(p);
    textWidth += bytes == 1 ? (s + r) / 2 : s + r;
    p += bytes;
  }
  int x = kNameMargin;
  // Two full characters of size 24 and spacing 2 measure 52. In a box 116 wide they start at 32
  // when centred and at 116 - 52 - 8 = 56 when right-aligned. A name as wide as the box or wider
  // starts at the margin.
  if (settings.nameCentering != 0 && textWidth < work.nameImageWidth) {
    x = settings.nameCentering == 1 ? (work.nameImageWidth - textWidth) / 2
                                    : work.nameImageWidth - textWidth - kNameRightMargin;
    if (x < kNameMargin) x = kNameMargin;
  }
  for (const char* p = name; p < end;) {
    PictoEscape picto;
    int isPicto = 0;
    const int code = ParsePictoEscape(p, end, &picto, &isPicto);
    if (isPicto != 0) {
      SelectWindowFont(s, shadow);
      AddPictoGlyph(work.nameGlyphs, s, x, kNameMargin, -1, 0, picto.number,
                    picto.kind != 0 ? ColourBytes(colours.text) : nullptr,
                    ColourBytes(colours.shadow));
      x += s + r;
      p += 8;
      continue;
    }
    DrawGlyphInto(work.nameGlyphs, code, x, kNameMargin, s, colours, -1, 0, shadow);
    const int bytes = CharBytes(p);
    x += bytes == 1 ? (s + r) / 2 : s + r;
    p += bytes;
  }
}

}  // namespace

void PrintMsgWinName(int window, const char* name) {
  if (!ValidWindow(window)) return;
  SetMsgWinName(name, window);
  MsgWinWork& work = MsgWinWorks[window];
  // Set for an empty name too, so that the coming full clear treats the name as belonging to the
  // new page. ClearPageOf takes the mark away again.
  work.nameSetThisPage = 1;
  const TextColours colours = ColoursOf(window);
  // The box is unused for a null or empty name, which keeps a null pointer away from the length
  // count in the drawing function.
  if (work.nameBoxUsed != 0) DrawMsgWinNameText(window, name, colours, ShadowSwitch());
  SetMsgStoreNameOfWin(window, name, colours.text, colours.shadow, 1);
}

// Drops the stored name as well as the drawn one, so a redraw cannot bring it back.
// ClearMsgWinName alone removes just the box and its glyphs.
void DiscardMsgWinName(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  MemFree(work.msgStore.name);
  work.msgStore.nameShown = 0;
  ClearMsgWinName(work);
  DebugSpeakerName[0] = '\0';
}

// A window of -1 resets them all. The colours go to -1, which ColoursOf reads as no speaker
// colour, so later text falls back to the window's own colours even with the switch on.
void ResetMsgWinNameState(int window) {
  if (window == -1) {
    for (int each = 0; each < kMsgWinCount; ++each) ResetMsgWinNameState(each);
    return;
  }
  if (!ValidWindow(window)) return;
  MsgWinWorks[window].namaeIndex = -1;
  MsgWinStates[window].speakerColor = MsgWinStates[window].speakerShadowColor = -1;
}

// Stretches the recorded base to take in the character at the text position. It has to be called
// before the position moves on: for characters of size 24 at 100 and 124, the first call records
// 100 to 124 and the second moves the end to 148.
void TrackMsgWinRubyBase(int window) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  if (Settings(window).lubySize == 0) {
    state.rubyMode = 0;
    return;
  }
  // rubyMode is 1 while the base is open, 2 once it is closed and waits for its ruby text, and 0
  // when there is none.
  if (state.rubyMode != 1) return;
  if (state.rubyLineBreak == 0) {
    if (state.rubyFirst == 0) {
      state.rubyFirst = 1;
      state.rubyFirstStartX = state.textX;
      state.rubyFirstY = state.textY;
    }
    // The start is kept from the first character of the stretch; the end is overwritten by each
    // one that follows.
    state.rubyFirstEndX = state.textX + state.mojiSize;
  } else {
    if (state.rubySecond == 0) {
      state.rubySecond = 1;
      state.rubySecondStartX = state.textX;
      state.rubySecondY = state.textY;
    }
    state.rubySecondEndX = state.textX + state.mojiSize;
  }
}

void BreakMsgWinRubyLine(int window) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  if (Settings(window).lubySize == 0) {
    state.rubyMode = 0;
    return;
  }
  // A break before the first base character does not split the base, so it is not counted.
  if (state.rubyMode != 1 || state.rubyFirst == 0) return;
  // A base that runs over two line ends has no place for its ruby.
  if (state.rubyLineBreak == 0) {
    state.rubyLineBreak = 1;
  } else {
    state.rubyMode = 0;
  }
}

// Ends the base and makes it ready for PrintMsgWinRuby. A base that took in no character is
// dropped, since there would be nothing to place the ruby over.
void CloseMsgWinRuby(int window) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  if (Settings(window).lubySize != 0 && state.rubyMode == 1 && state.rubyFirst != 0) {
    state.rubyMode = 2;
    // The line broke after the last base character and nothing followed on the new line, so the
    // base is whole after all. Left set, the flag would make PrintMsgWinRuby refuse the ruby.
    if (state.rubySecond == 0) state.rubyLineBreak = 0;
  } else {
    state.rubyMode = 0;
  }
}

void PrintMsgWinRuby(int window, const char* text) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  const int mode = state.rubyMode;
  // Reset before the tests, so a closed base is used up by this call whether or not its ruby can
  // be drawn.
  state.rubyMode = 0;
  const int size = Settings(window).lubySize;
  if (size == 0 || text == nullptr || text[0] == 0 || mode != 2 || state.rubyFirst == 0) return;
  if (state.rubyLineBreak != 0) {
    DebugMsgReport(kRubyAcrossBreakWarning, nullptr, kDebugMsgWarning, kDebugMsgNoCategory);
    return;
  }
  // Counted in characters, not bytes, because the spacing is worked out for each character drawn.
  int count = 0;
  for (const char* p = text; *p != 0; p += CharBytes(p)) ++count;
  DrawMsgWinRuby(window, state.rubyFirstEndX, text, count, size, state.rubyFirstStartX,
                 state.rubyFirstY);
}

// Places the ruby over a base running from startX to endX and records it in the store. If the ruby
// fits, 2 dots are kept free at either end of the base; if not, it is centred and may stick out on
// both sides.
void DrawMsgWinRuby(int window, int endX, const char* text, int count, int size, int startX,
                    int baseY) {
  if (!ValidWindow(window) || text == nullptr || count <= 0) return;
  MsgWinWork& work = MsgWinWorks[window];
  const int span = endX - startX + 1;
  const int needed = count * size;
  int start = 0;
  int step = size;
  if (span < needed + 4) {
    // A base from 100 to 148 spans 49. Six characters of size 10 need 60, so the ruby starts at
    // 100 - 11 / 2 = 95 and its characters follow without gaps.
    start = startX - (needed - span) / 2;
  } else {
    // The spare room is spread between the characters, or around them when that would open
    // gaps wider than half a character.
    int spare = span - needed - 4;
    // A single character has no gaps to widen, and the test also keeps the division by count - 1
    // from dividing by zero. It is simply centred by the start worked out below.
    if (count > 1) {
      step = spare / (count - 1);
      // Small gaps stay between the characters. Over the span of 49, four characters of size 10
      // leave 5 spare: the step is 1 + 10 = 11, the remainder 2 is shared between the ends, and
      // the ruby starts at 103.
      if (step < size / 2) {
        spare %= count - 1;
        step += size;
      } else {
        // Wide gaps go around the characters. Two characters of size 10 over a span of 49 leave 25
        // spare: the step becomes 10 + 12 = 22, 13 stays for the ends, and the ruby starts at 6 +
        // 100 + 2 = 108 with its second character at 130.
        step = size + spare / count;
        spare = spare / count + spare % count;
      }
    }
    start = spare / 2 + startX + 2;
  }
  if (work.layout.bufWidth < span + start) start = startX + work.layout.bufWidth - endX - 1;
  // A ruby wider than a base at the left edge would begin at a negative position; it starts at 0
  // instead.
  int x = std::max(start, 0);
  const TextColours colours = ColoursOf(window);
  for (const char* p = text; *p != 0; p += CharBytes(p)) {
    const int code = CharCode(p);
    DrawGlyphInto(work.glyphs, code, x, baseY - size, size, colours, -1, 0);
    // Stored as ordinary characters with their own place and size, so a replay draws the ruby
    // without working out the spacing again.
    AppendMsgStoreOfWin(window, 0, x, baseY - size, size, code, 0, colours.text, colours.shadow, -1,
                        0);
    x += step;
  }
}

// While a page clear is due the new face only waits in pendingName, so it does not appear next to
// the old page's text. A nonzero now skips the wait. The change counter goes up in every case once
// the window and face numbers are valid.
void SetMsgWinFace(int face, int window, const char* name, int mode, int now, int updateStore) {
  if (!ValidWindow(window) || face < 0 || face >= kMsgWinFaceCount) return;
  MsgWinWork& work = MsgWinWorks[window];
  const MsgWinState& state = MsgWinStates[window];
  MsgWinFaceWork& faceWork = work.faces[face];
  const bool named = name != nullptr && name[0] != 0;
  if (now == 0 && (state.clearMode != 0 || state.pageEndPending != 0)) {
    // The face changes with the page; taking it away cannot wait.
    if (named) {
      CopyFaceName(faceWork.pendingName, name);
      faceWork.pendingMode = mode;
    } else {
      // A face queued earlier must go as well, or ApplyPendingMsgWinFaces would bring it in after
      // it had been taken away.
      std::memset(faceWork.pendingName, 0, sizeof faceWork.pendingName);
      faceWork.pendingMode = -1;
      ReleaseMsgWinFace(window, face);
    }
  } else if (named) {
    LoadFace(window, face, name, mode);
  } else {
    ReleaseMsgWinFace(window, face);
  }
  // ApplyPendingMsgWinFaces and ReloadAllMsgWinFaces pass 0 and update the store once after their
  // loops, not once for each face.
  if (updateStore != 0) UpdateMsgStoreFacesOfWin(window);
  ++faceWork.changeCount;
}

void ApplyPendingMsgWinFaces(int window, int keep) {
  if (!ValidWindow(window)) return;
  for (int face = 0; face < kMsgWinFaceCount; ++face) {
    MsgWinFaceWork& work = MsgWinWorks[window].faces[face];
    const MsgWinFaceState& state = MsgWinStates[window].faces[face];
    const bool pending = work.pendingName[0] != 0;
    // A face leaves with a full clear if its values[3] is 0 or its release flag is 1. A waiting
    // face takes precedence, since loading it replaces the old one anyway.
    const bool leaves = keep == 0 && (state.values[3] == 0 || work.releaseFlag == 1);
    if (pending) {
      // The 1 for now is needed: ClearPageOf calls this while clearMode is still set, and without
      // it the face would be queued again and then wiped below.
      SetMsgWinFace(face, window, work.pendingName, work.pendingMode, 1, 0);
    } else if (leaves) {
      ReleaseMsgWinFace(window, face);
      ++work.changeCount;
    }
    std::memset(work.pendingName, 0, sizeof work.pendingName);
    work.pendingMode = -1;
    work.releaseFlag = 0;
  }
  UpdateMsgStoreFacesOfWin(window);
}

void ReloadAllMsgWinFaces() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    for (int face = 0; face < kMsgWinFaceCount; ++face) {
      MsgWinFaceState& state = MsgWinStates[window].faces[face];
      if (state.name[0] == 0) continue;
      // The name is read within its field whatever the loaded bytes say.
      char name[kFaceNameSize];
      std::memcpy(name, state.name, sizeof name);
      name[kFaceNameSize - 1] = 0;
      const int mode = state.mode;
      // A load starts with empty slots: the name alone would look already loaded.
      MsgWinWorks[window].faces[face].slot = -1;
      // Emptied once the local copy is made, so a face whose file cannot be loaded does not leave
      // its name behind in the state.
      std::memset(state.name, 0, sizeof state.name);
      SetMsgWinFace(face, window, name, mode, 1, 0);
    }
    UpdateMsgStoreFacesOfWin(window);
  }
}

bool AnyMsgWinClearMode() {
  // Every text asks this, and a clear mode is rare: a pass without branches tells whether any
  // window has one before they are found. Four chains, so the loads are not held to one a cycle
  // by a single running value.
  static_assert(kMsgWinCount % 4 == 0);
  std::int32_t any0 = 0, any1 = 0, any2 = 0, any3 = 0;
  for (int window = 0; window < kMsgWinCount; window += 4) {
    any0 |= MsgWinStates[window].clearMode;
    any1 |= MsgWinStates[window + 1].clearMode;
    any2 |= MsgWinStates[window + 2].clearMode;
    any3 |= MsgWinStates[window + 3].clearMode;
  }
  return (any0 | any1 | any2 | any3) != 0;
}

void StartNewMsgPage(int allWindows, int storeInBacklog) {
  const bool all = allWindows != 0;
  if (!all && !AnyMsgWinClearMode()) return;
  // One bit for each window, which holds for at most 64 of them.
  std::uint64_t marked = 0;
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (all || MsgWinStates[window].clearMode != 0) marked |= std::uint64_t{1} << window;
  }
  if (marked == 0) return;
  // The hand-over comes before the marking, because marking moves the text position and sets
  // clearState, after which PageGoesToBacklog turns the window down. One window with something to
  // store is enough, and the store is then called just once.
  if (storeInBacklog != 0 && MsgWinEngine.specialCallActive() == 0) {
    // Takes the lowest set bit and then removes it: a mask of binary 1010 visits window 1, then
    // window 3.
    for (std::uint64_t left = marked; left != 0; left &= left - 1) {
      if (!PageGoesToBacklog(std::countr_zero(left), all)) continue;
      MsgBkStoreAll(0);
      // What the store did is looked at afresh.
      marked = kAllMsgWinBits;
      break;
    }
  }
  for (std::uint64_t left = marked; left != 0; left &= left - 1) {
    // After a hand-over the mask covers all windows, but without the all argument MarkPageClear
    // leaves those whose clear mode is 0 untouched.
    MarkPageClear(std::countr_zero(left), all);
  }
}

// The counterpart of StartNewMsgPage for a single window, in the same order: hand-over first, then
// marking. Without clearAll, a window whose clear mode is 0 is left as it is.
void StartMsgWinPage(int window, int clearAll, int storeInBacklog) {
  if (!ValidWindow(window)) return;
  const bool all = clearAll != 0;
  if (storeInBacklog != 0 && MsgWinEngine.specialCallActive() == 0 &&
      PageGoesToBacklog(window, all)) {
    MsgBkStoreAll(0);
  }
  MarkPageClear(window, all);
}

// Nothing is cleared yet. The mode of 2 makes the next StartNewMsgPage or StartMsgWinPage mark the
// window, and CommitPendingPageClears then does the full clear. The names are given up too, since
// nameSetThisPage no longer protects them.
void RequestClearAllMsgWins() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    ResetMsgWinNameState(window);
    MsgWinStates[window].clearMode = 2;
    MsgWinWorks[window].nameSetThisPage = 0;
    MsgWinWorks[window].lineKeepIndent = 0;
  }
}

void CommitPendingPageClears(int force) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    const MsgWinWork& work = MsgWinWorks[window];
    // Without force, a window still shown keeps its marked page until a later call finds it no
    // longer shown.
    if (work.clearState == 0 || (force == 0 && work.shown != 0)) continue;
    // pageBreak means that MarkPageClear has already reset the position, so it is reset here only
    // when that did not happen.
    ClearPageOf(window, work.clearState == 2, work.pageBreak == 0);
  }
}

// Clears at once, without waiting for the window to go. keepPos counts only while pageBreak is
// set, that is, when the position was already put back for the new page; otherwise it is reset
// regardless.
void ClearMsgWinPage(int window, int full, int keepPos) {
  if (!ValidWindow(window)) return;
  const MsgWinWork& work = MsgWinWorks[window];
  ClearPageOf(window, full != 0, !(work.pageBreak != 0 && keepPos != 0));
}

int IsAnyMsgWinOpen(int textOnly) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    const MsgWinWork& work = MsgWinWorks[window];
    if (MsgWinStates[window].pageEndPending != 0) continue;
    const bool text = work.layout.hasText != 0;
    // With textOnly a window counts only if it has text that is not about to be cleared. Without
    // it, text or a clear under way is enough: a window without text and with clearState 1 answers
    // 1 in the wide sense and 0 in the narrow one.
    if (textOnly == 0 ? text || work.clearState != 0 : text && work.clearState == 0) return 1;
  }
  return 0;
}

// Any of the three ways of hiding applies to all windows together, so they are asked before a
// single window is looked at.
int IsAnyMsgWinVisible() {
  if (MsgWinEngine.windowsPutAway() != 0 || MsgWinEngine.fullScreenBacklogShown() != 0 ||
      MsgWinHiddenFlag != 0) {
    return 0;
  }
  // Windows resting closed need no look.
  for (std::uint64_t left = kAllMsgWinBits & ~ClosedMsgWins(); left != 0; left &= left - 1) {
    if (MsgWinIsOpen(std::countr_zero(left)) != 0) return 1;
  }
  return 0;
}

void InvalidateOpenMsgWins() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (MsgWinIsOpen(window) != 0) MsgWinCountChange(window);
  }
}

void InvalidateUnframedMsgWins() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (MsgWinIsOpen(window) != 0 && Settings(window).wakuSetNo == -1) MsgWinCountChange(window);
  }
}

// The position is an offset that goes with the pending text, so it is reset with it and cannot
// outlast the freed block.
void ClearMsgWinPendingText() {
  for (MsgWinWork& work : MsgWinWorks) {
    MemFree(work.pendingText);
    work.pendingPos = 0;
  }
}

void PlaceKeyWaitCursor(int page, int window) {
  const int cursor = MsgWinEngine.keyWaitCursorNo(page);
  KeyWaitCursorRecord& record = KeyWaitCursor;
  // With no valid window or cursor the mark is hidden, while its window, place and change counter
  // keep their old values.
  if (!ValidWindow(window) || cursor < 0 || cursor >= kTextCursors) {
    record.shown = 0;
    return;
  }
  const MsgWinSettings& settings = Settings(window);
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  record.window = window;
  record.kind = page != 0 ? 1 : 0;
  ++record.changeCount;
  record.shown = 1;
  // Mode 2 takes the configured point as it is. Mode 0 uses the end of the window's text area from
  // its layout, and the others follow the current text position.
  const int mode = settings.keyCurMod;
  if (mode == 2) {
    record.x = settings.keyCurPos[0];
    record.y = settings.keyCurPos[1];
  } else {
    record.x = mode == 0 ? layout.textEndX : state.textX;
    record.y = mode == 0 ? layout.textEndY : state.textY;
    // The cell sits centred on the character and on its baseline.
    const CursorCells cell = CursorCellsOf(cursor);
    // In mode 0, a cell of 16 by 16 with text of size 24 moves 4 to the right and 8 down. A cell
    // larger than the character is not shifted in that direction.
    const int size = settings.mojiSize;
    if (size >= cell.width) record.x += (size - cell.width) / 2;
    if (size >= cell.height)
      record.y += mode == 0 ? size - cell.height : state.mojiSize - cell.height;
  }
  StartCursorFrames(record.frame, cursor);
}

// Prepares the cursor but leaves shown at 0 even on success. A window of -1 is accepted as no
// window; any other invalid one returns with the image noted and no window set.
void ShowSelCursor(int image, int window) {
  SelCursorRecord& record = SelCursor;
  record.alpha = 255;
  record.shown = 0;
  record.window = -1;
  record.image = image;
  if (window != -1 && !ValidWindow(window)) return;
  if (image >= kTextCursors) return;
  // An image that is not loaded has no cells to run through, so the cursor goes back to its hidden
  // state, which also replaces the image number just written.
  if (IsTextCursorLoaded(image) == 0) {
    HideSelCursor();
    return;
  }
  record.window = window;
  ++record.changeCount;
  StartCursorFrames(record.frame, image);
}

void HideSelCursor() {
  SelCursor.image = -2;
  SelCursor.window = -1;
  SelCursor.alpha = 255;
  SelCursor.shown = 0;
}

// Goes further than HideSelCursor: the frame animation is dropped as well and the change counter
// is raised.
void ResetSelCursor() {
  HideSelCursor();
  SelCursor.frame = {};
  ++SelCursor.changeCount;
}

void ClearKeyWaitCursorMark() {
  // Counted only when the mark was visible, so repeated calls do not report changes that nobody
  // can see.
  if (KeyWaitCursor.shown != 0) ++KeyWaitCursor.changeCount;
  KeyWaitCursor.shown = 0;
}

// Copies place, anchors and text area next to the stored text. It runs after each record or name
// stored through the window functions here, so a replay can put the window back as it was when the
// text was put.
void SnapshotMsgWinLayout(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  const MsgWinState& state = MsgWinStates[window];
  MsgStoreSnapshot& shot = work.msgStore.snapshot;
  shot.open = work.requested;
  shot.priority = state.priority;
  shot.xAnchor = state.curXAnchor;
  shot.yAnchor = state.curYAnchor;
  shot.x = state.curX;
  shot.y = state.curY;
  shot.cols = work.layout.cols;
  shot.rows = work.layout.rows;
  shot.areaWidth = work.layout.bufWidth;
  shot.areaHeight = work.layout.bufHeight;
  shot.textEndX = work.layout.textEndX;
  shot.textEndY = work.layout.textEndY;
}

// Kind 0 is a character, 1 a pictograph without the text colour, 2 one drawn in it, and 3 a line
// break. Colours are stored as table indices, with -1 for none, and are looked up again at replay.
void AppendMsgStoreOfWin(int window, int kind, int x, int y, int size, int code, int picto,
                         int colour, int shadow, int group, int dim) {
  if (!ValidWindow(window)) return;
  AppendMsgStore(MsgWinWorks[window].msgStore, kind, x, y, size, code, picto, colour, shadow, group,
                 dim);
  SnapshotMsgWinLayout(window);
}

void SetMsgStoreNameOfWin(int window, const char* name, int colour, int shadow, int flag) {
  if (!ValidWindow(window)) return;
  SetMsgStoreName(MsgWinWorks[window].msgStore, name, colour, shadow, flag);
  SnapshotMsgWinLayout(window);
}

// Copies the faces of the window state, so a face still waiting for the page change is not stored
// with the present page.
void UpdateMsgStoreFacesOfWin(int window) {
  if (!ValidWindow(window)) return;
  UpdateMsgStoreFaces(MsgWinWorks[window].msgStore, MsgWinStates[window].faces);
}

int CountMsgStoreRecords() {
  int count = 0;
  for (const MsgWinWork& work : MsgWinWorks) count += work.msgStore.count;
  return count;
}

namespace {

// The first voice of each window's replayed page and its layout byte, for the voice replay.
std::array<int, kMsgWinCount> FirstKoe = [] {
  // Filled with -1 because a zeroed array would read as voice number 0 for every window.
  std::array<int, kMsgWinCount> none;
  none.fill(-1);
  return none;
}();
std::array<int, kMsgWinCount> FirstKoeLayout = {};

// How a replay draws: the shadow switch, the backlog's colours and the pictograph colour switch.
struct ReplayStyle {
  bool shadow;
  bool backlog;
  bool pictoColour;
};

// The backlog's colour pair of the window: MSGBK_MOJI_COLOR, 254 and 255 when not configured
// (the shadow only when the stored one was a colour).
TextColours BacklogColours(int window, int storedShadow, bool shadow) {
  // With neither colour configured, text uses 254, and its shadow 255 only if it was stored with
  // one. A configured shadow colour applies even to text stored without a shadow. With shadows
  // switched off the answer is -1 in all cases.
  const int* pair = Settings(window).msgBkMojiColor;
  TextColours colours;
  colours.text = pair[0] >= 0 && pair[0] <= 255 ? pair[0] : 254;
  colours.shadow = -1;
  if (shadow) {
    if (pair[1] >= 0 && pair[1] <= 255) {
      colours.shadow = pair[1];
    } else if (storedShadow >= 0 && storedShadow <= 255) {
      colours.shadow = 255;
    }
  }
  return colours;
}

// The layout the page was stored with: a moved or resized window takes its stored place and text
// area again; the glyphs go, the open flag is the stored one. The snapshot is a copy: the
// geometry step takes the window's own snapshot anew.
void RestoreMsgWinLayout(int window, const MsgStoreSnapshot shot) {
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const bool moved = shot.x != state.curX || shot.y != state.curY ||
                     shot.areaWidth != work.layout.bufWidth ||
                     shot.areaHeight != work.layout.bufHeight ||
                     shot.textEndX != work.layout.textEndX || shot.textEndY != work.layout.textEndY;
  // A snapshot without columns or rows describes no usable layout, so the window keeps its present
  // one.
  if (moved && shot.cols > 0 && shot.rows > 0) {
    // The glyphs go before the text area changes, since they were placed for the old size.
    FreeMsgWinGlyphs(work);
    work.layout.textEndX = shot.textEndX;
    work.layout.textEndY = shot.textEndY;
    work.layout.bufWidth = shot.areaWidth;
    work.layout.bufHeight = shot.areaHeight;
    work.layout.cols = shot.cols;
    work.layout.rows = shot.rows;
    state.curXAnchor = shot.xAnchor;
    state.curYAnchor = shot.yAnchor;
    state.curX = shot.x;
    state.curY = shot.y;
    UpdateMsgWinGeometry(window, 0);
  }
  FreeMsgWinGlyphs(work);
  // The window asks to be open or closed as it was when the page was stored, and the transition is
  // noted only after the new value is in place.
  work.requested = shot.open;
  NoteMsgWinTransition(work);
  if (shot.open != 0) ++work.wakuDisp.changeCount;
}

void ReplayMsgWinName(int window, const char* name, int nameShown, const MsgStoreSnapshot& shot,
                      const ReplayStyle& style) {
  MsgWinWork& work = MsgWinWorks[window];
  const bool named = name != nullptr && name[0] != 0;
  // A name stored as not shown gets no box, yet it still goes into the debug text below.
  if (named && nameShown != 0) {
    SetMsgWinName(name, window);
  } else {
    ClearMsgWinName(work);
  }
  if (!named) return;
  if (DebugModeFlag != 0) AppendCurrentTextName(name);
  if (work.nameBoxUsed == 0) return;
  TextColours colours;
  if (style.backlog) {
    colours = BacklogColours(window, shot.nameShadow, style.shadow);
  } else {
    colours.text = shot.nameColour;
    colours.shadow = style.shadow ? shot.nameShadow : -1;
  }
  DrawMsgWinNameText(window, name, colours, style.shadow);
}

// Draws each record at its stored place and size, so the window's text position plays no part and
// stays as it is. Line-break records draw nothing; they only reach the debug text.
void ReplayMsgStoreRecords(int window, const MsgStoreRecord* records, int count,
                           const ReplayStyle& style) {
  MsgWinWork& work = MsgWinWorks[window];
  if (!HasTextArea(work)) return;
  for (int i = 0; i < count; ++i) {
    const MsgStoreRecord& record = records[i];
    TextColours colours;
    int group = record.group, dim = record.dim;
    if (style.backlog) {
      colours = BacklogColours(window, record.shadow, style.shadow);
      // Backlog pages drop the stored group and dimming, so text that was grouped or dimmed on the
      // live page is shown plainly.
      group = -1;
      dim = 0;
    } else {
      colours.text = record.colour;
      colours.shadow =
          style.shadow && record.shadow >= 0 && record.shadow <= 255 ? record.shadow : -1;
    }
    if (record.kind == 0) {
      DrawGlyphInto(work.glyphs, record.code, record.x, record.y, record.size, colours, group, dim,
                    style.shadow);
    } else if (record.kind == 1 || record.kind == 2) {
      const bool coloured = record.kind == 2 || style.pictoColour;
      SelectWindowFont(record.size, style.shadow);
      AddPictoGlyph(work.glyphs, record.size, record.x, record.y, group, dim, record.picto,
                    coloured ? ColourBytes(colours.text) : nullptr, ColourBytes(colours.shadow));
    }
    if (style.backlog && record.voice != -1) {
      AddKoeReplayIcon(window, record.x, record.y, record.voice, record.voiceLayout);
      // Each voiced record gets an icon, but only the first one on the page is remembered for
      // MsgWinKoeNumber.
      if (FirstKoe[window] == -1) {
        FirstKoe[window] = record.voice;
        FirstKoeLayout[window] = record.voiceLayout;
      }
    }
    if (DebugModeFlag != 0) AppendCurrentText(record.kind, record.picto, record.code);
  }
}

// The faces of a face array (8 records as the window state keeps them): each named one set
// again, the others released; no array releases all.
void ReplayMsgWinFaces(int window, const MsgWinFaceState* faces) {
  for (int face = 0; face < kMsgWinFaceCount; ++face) {
    if (faces == nullptr || faces[face].name[0] == 0) {
      ReleaseMsgWinFace(window, face);
      ++MsgWinWorks[window].faces[face].changeCount;
      continue;
    }
    // In faces mode 2 the array is the window's own state, which the load rewrites, so the record
    // is copied out before its name is used.
    const MsgWinFaceState copy = faces[face];
    SetMsgWinFace(face, window, copy.name, copy.mode, 1, 0);
  }
}

void ReplayLiveMsgWin(int window, int facesMode, const ReplayStyle& style) {
  MsgWinWork& work = MsgWinWorks[window];
  const MsgStore& store = work.msgStore;
  MsgWinStates[window].priority = store.snapshot.priority;
  RestoreMsgWinLayout(window, store.snapshot);
  ReplayMsgWinName(window, store.name.As<const char>(), store.nameShown, store.snapshot, style);
  ReplayMsgStoreRecords(window, static_cast<const MsgStoreRecord*>(store.records.data), store.count,
                        style);
  // Mode 2 sets the faces of the window state again, mode 1 those kept in the store; any other
  // value leaves the faces alone.
  if (facesMode == 2) {
    ReplayMsgWinFaces(window, MsgWinStates[window].faces);
  } else if (facesMode == 1) {
    ReplayMsgWinFaces(window, static_cast<const MsgWinFaceState*>(store.faces.data));
  }
}

// The packed faces of a backlog entry, walked within their size: each named face set again, the
// empty ones (and all past a cut list) released with their change counter bumped.
void ReplayPackedFaces(int window, const std::uint8_t* faces, int size) {
  // An entry is the name cut to its length, a NUL, and then the fields that follow the name in
  // MsgWinFaceState. A three-letter name therefore takes 4 + kTail bytes.
  constexpr int kTail = static_cast<int>(sizeof(MsgWinFaceState)) - kFaceNameSize;
  int at = 0;
  for (int face = 0; face < kMsgWinFaceCount; ++face) {
    const void* end =
        faces != nullptr && at < size ? std::memchr(faces + at, 0, size - at) : nullptr;
    const int length = end != nullptr
                           ? static_cast<int>(static_cast<const std::uint8_t*>(end) - (faces + at))
                           : -1;
    // The name must fit its field with its NUL, and the fields after it must lie within the list;
    // otherwise the copies below would read or write past the end.
    const bool named = length > 0 && length < kFaceNameSize && at + length + 1 + kTail <= size;
    if (!named) {
      ReleaseMsgWinFace(window, face);
      ++MsgWinWorks[window].faces[face].changeCount;
      // An empty slot is one NUL; anything unreadable ends the list.
      at = length == 0 ? at + 1 : size;
      continue;
    }
    char name[kFaceNameSize];
    std::memcpy(name, faces + at, length + 1);
    std::int32_t mode;
    // Names of varying length leave the mode at any offset, so it is copied out by bytes and not
    // read through a pointer that may be misaligned.
    std::memcpy(&mode, faces + at + length + 1, sizeof mode);
    at += length + 1 + kTail;
    SetMsgWinFace(face, window, name, mode, 1, 0);
  }
}

// The window's page at the backlog's ring position (-1 none): a window without an entry there
// does not show on that page.
void ReplayBacklogMsgWin(int window, int position, int facesMode, const ReplayStyle& style,
                         bool* published) {
  MsgWinWork& work = MsgWinWorks[window];
  MsgBkEntryView view;
  if (position < 0 || GetMsgBkEntry(window, position, &view) == 0) {
    // The window is asked to close and its glyphs are dropped, so text from the page shown before
    // does not remain.
    FreeMsgWinGlyphs(work);
    work.requested = 0;
    NoteMsgWinTransition(work);
    return;
  }
  const MsgStoreSnapshot shot = *view.snapshot;
  // The first window with an entry gives the scene and line for the whole page; the flag lives in
  // the caller's loop over the windows, so later ones do not overwrite it.
  if (!*published) {
    SetMsgBkShownPosition(shot.scene, shot.line);
    *published = true;
  }
  if (DebugModeFlag != 0 && CurrentMsgText.length > 0 && (view.count > 0 || view.name != nullptr)) {
    AppendCurrentTextNewline();
  }
  RestoreMsgWinLayout(window, shot);
  ReplayMsgWinName(window, view.name, view.nameFlag, shot, style);
  ReplayMsgStoreRecords(window, view.records, view.count, style);
  if (facesMode != 0) ReplayPackedFaces(window, view.faces, view.facesSize);
}

// Skipped text goes out without shadows; in the backlog window, pages flipped through by an input
// held down do, except the newest and the oldest.
bool ReplayShadow(int distance) {
  if (MsgWinEngine.msgBkState() != 1) return ShadowSwitch();
  const bool flipping = MsgWinEngine.msgBkRepeat() != 0;
  // With 10 entries and an input held down, distances 1 to 8 go without shadows, while 0 and 9
  // keep them.
  return !(flipping && distance > 0 && distance < MsgBkCounts.entries - 1);
}

}  // namespace

// Rebuilds the text of all windows, either from their live stores or from the backlog page at the
// given distance. The debug text is emptied first and filled again as the records are replayed.
void RedrawAllMsgWinText(int live, int distance, int facesMode, int backlogStyle) {
  if (distance > MsgBkCounts.entries) return;
  ReplayStyle style;
  style.backlog = backlogStyle != 0;
  style.pictoColour = style.backlog && Gameexe.program.eMojiMsgBkMod != 0;
  style.shadow = ReplayShadow(distance);
  ClearCurrentMsgText();
  const int position = live != 0 ? -1 : MsgBkPositionAt(distance);
  bool published = false;
  for (int window = 0; window < kMsgWinCount; ++window) {
    // Reset for each window before its replay, so a page without voices does not report the voice
    // of the page shown before.
    FirstKoe[window] = -1;
    if (live == 0) {
      if (position >= 0) {
        // The stored priority is held within the range of window numbers, so that an odd value in
        // the entry cannot lead outside it.
        MsgWinStates[window].priority =
            std::clamp(static_cast<int>(MsgBkWork.priority[position][window]), 0, kMsgWinCount - 1);
      }
      ReplayBacklogMsgWin(window, position, facesMode, style, &published);
      continue;
    }
    const MsgStore& store = MsgWinWorks[window].msgStore;
    const bool hasText = store.count > 0 || store.name.data != nullptr;
    // The line break separates one window's text from the next, so it is added only if something
    // was collected before and this window has something to add.
    if (DebugModeFlag != 0 && hasText && CurrentMsgText.length > 0) AppendCurrentTextNewline();
    ReplayLiveMsgWin(window, facesMode, style);
  }
}

// -1 stands for an invalid window as well as for a page without a voice. Only a redraw in backlog
// style fills it in.
int MsgWinKoeNumber(int window) { return ValidWindow(window) ? FirstKoe[window] : -1; }
// Meaningful only while MsgWinKoeNumber is not -1: a redraw resets the number but leaves the
// layout value of the last voiced page in place.
int MsgWinKoeLayout(int window) { return ValidWindow(window) ? FirstKoeLayout[window] : 0; }

}  // namespace sf
