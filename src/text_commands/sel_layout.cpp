/*
 * Puts a text choice on screen: items read from the script become printed lines and hit rectangles
 * in a message window. StartTextSel drives it. It empties CurrentSelList, has ParseSelList fill
 * it, refuses a window that cannot take the choice and passes the list to LayoutSelItems. There
 * the text area is sized or cleared first, then the window is placed by its outer size, and only
 * then are the items printed, moving the window's own text cursor. The helpers index MsgWinStates,
 * MsgWinWorks and the window settings directly, so the window number has to be checked before they
 * run.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/text_codes.h"
#include "text_commands/sel_cmd.h"

namespace sf {

namespace {

// The literals below are broken wherever a hex escape is followed by a letter such as d, B, E or
// F, which the escape would otherwise take in as a further hex digit.
constexpr char kSelErrorHeadline[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSEL";  // "■ＥＲＲ：SEL"
constexpr char kBadWindowText[] =
    "\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7"
    "\x81"
    "B";  // "ウィンドウ番号が異常です。"
constexpr char kSelNotAllowedText[] =
    "SEL \x96\xbd\x97\xdf\x94\xf1\x8b\x96\x89\xc2\x82\xcc\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82"
    "\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";  // "SEL 命令非許可のウィンドウが指定されました。"
constexpr char kCheckHeadline[] =
    "\x81\x9f\x8am\x94"
    "F";  // "◆確認"
constexpr char kNoSelectableText[] =
    "\x8f\xf0\x8c\x8f\x8f\x88\x97\x9d\x82\xcc\x8c\x8b\x89\xca\x81"
    "A\x82\xb7\x82\xd7\x82\xc4\x82"
    "\xcc\x91I\x91\xf0\x8e\x88\x82\xaa\x91I\x91\xf0\x95s\x89\xc2\x82\xc9\x82\xc8\x82\xe8\x82\xdc"
    "\x82\xb5\x82\xbd\x81"
    "B\x81i\x81\xa6\x91I\x91\xf0\x8e\x88\x82\xf0\x96\xb3\x8e\x8b\x82\xb5\x82"
    "\xdc\x82\xb7\x81"
    "B\x81j";  // "条件処理の結果、すべての選択肢が選択不可になりました。（※選択肢を無視します。）"
constexpr char kResultHeadline[] = "\x91I\x91\xf0\x8c\x8b\x89\xca";  // "選択結果"
constexpr char kNoChoiceResult[] =
    "= -2 \x81"
    "F \x81\xe1\x91I\x91\xf0\x8e\x88\x82\xc8\x82\xb5\x81\xe2";  // "= -2 ： ≪選択肢なし≫"
// The hit rectangle reaches this far left of the item's text.
constexpr int kSelRectLead = 4;

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

// A blank item takes up a line although nothing is printed on it; an item in another state, such
// as hidden, takes no line at all.
bool IsLaidOut(const SelItem& item) {
  return item.state == kSelItemSelectable || item.state == kSelItemDark ||
         item.state == kSelItemBlank;
}

// Expanding an item's text can yield no block, so the pointer is tested here; PrintSelItemText
// runs strlen on it without a check.
bool HasShownText(const SelItem& item) {
  return (item.state == kSelItemSelectable || item.state == kSelItemDark) &&
         item.text.data != nullptr;
}

// One axis of SELCOM_SETPOS: 0 kept, 1 centred on the screen, 2 at the coordinate from the left
// or top, 3 from the right or bottom. False when the axis is kept.
bool PlaceSelAxis(int mode, int coordinate, int screen, int size, int* position, int* anchor) {
  switch (mode) {
    // Screen 640 and size 400 give position 120.
    case 1:
      *position = std::abs(screen - size) / 2;
      *anchor = 0;
      return true;
    case 2:
      *position = coordinate;
      *anchor = 0;
      return true;
    case 3:
      *position = coordinate;
      *anchor = 1;
      return true;
    default:
      return false;
  }
}

void PositionSelWindow(int window) {
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  // selComSetPos holds the modes of both axes, then their coordinates. An axis with mode 0 keeps
  // the base position and anchor loaded below, so placing one axis writes the other back
  // unchanged.
  const int xMode = settings.selComSetPos[0], yMode = settings.selComSetPos[1];
  if (xMode == 0 && yMode == 0) return;
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinRectXYWH& outer = MsgWinWorks[window].layout.frame.outer;
  int x = state.baseX, y = state.baseY;
  int xAnchor = state.baseXAnchor, yAnchor = state.baseYAnchor;
  const bool xPlaced = PlaceSelAxis(xMode, settings.selComSetPos[2], Gameexe.early.screenWidth,
                                    outer.w, &x, &xAnchor);
  const bool yPlaced = PlaceSelAxis(yMode, settings.selComSetPos[3], Gameexe.early.screenHeight,
                                    outer.h, &y, &yAnchor);
  // The anchors are packed with x in bit 0 and y in bit 1: right and top give 1, right and bottom
  // give 3.
  SetMsgWinBasePos(window, x, y, xAnchor | yAnchor << 1);
  // The window moves on the placed axes; an anchor other than 0 or 1 keeps the other where it is.
  SetMsgWinMoveAxes(window, x, xPlaced ? xAnchor : -1, yPlaced ? yAnchor : -1, y);
  UpdateMsgWinGeometryNow(window, 0);
}

// The window's text area for the choice: sized to the items in a window of its own, as
// configured in the current one.
void PrepareSelWindowText(int window, int kind, int lines, int widest, int indent) {
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  if (kind == kSelCmdOwnWindow) {
    // Item widths count half-width units, so they are halved and rounded up to full columns. A
    // widest item of 7 gives 4 columns, or 5 with the indent, unless mojiMin asks for more.
    const int cols = std::max(settings.mojiMin[0], (widest + 1) / 2 + (indent != 0 ? 1 : 0));
    const int rows = std::max(settings.mojiMin[1], lines);
    LayoutMsgWinText(window, cols, rows, 1, indent);
    work.lineRestarted = work.lineKeepIndent = 0;
    UpdateMsgWinGeometryNow(window, 0);
    ClearMsgWinPage(window, 1, 0);
  } else {
    // With clearMode 0 the page stays and the items are laid out from the present text cursor.
    if (state.clearMode != 0) ClearMsgWinPage(window, 0, 0);
    RelayoutMsgWinIfResized(window);
  }
}

// How many columns the laid-out lines take below the text cursor in the current window.
int CountSelColumns(int window, int lines) {
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  int columns = 1;
  int y = state.textY;
  for (int line = 0; line < lines; ++line) {
    // The first line is exempt, or a cursor already too low would count an empty column. With
    // textY 0, mojiSize 24, pitchY 30 and bufHeight 90 a column holds three lines, at 0, 30 and
    // 60, so seven lines take three columns.
    if (line > 0 && y + state.mojiSize > layout.bufHeight) {
      ++columns;
      y = state.textY;
    }
    y += layout.pitchY;
  }
  return columns;
}

// ParsePictoEscape also decodes ordinary characters: its return value is the character code, and
// isPicto tells the two cases apart. The step through the text has to match what was decoded: 8
// bytes for a picture escape, 2 for a code above 0xFF, otherwise 1. The item's index is passed as
// group with each character.
void PrintSelItemText(int window, const SelItem& item, int group, int dim) {
  const char* text = item.text.As<const char>();
  const char* end = text + std::strlen(text);
  while (text < end) {
    PictoEscape picto = {};
    int isPicto = 0;
    const int code = ParsePictoEscape(text, end, &picto, &isPicto);
    if (isPicto != 0) {
      PutMsgWinPicto(window, picto.number, picto.kind, 0, group, dim, 1, 1);
      text += 8;
    } else if (code > 0xFF) {
      PutMsgWinChar(window, code, 0, 0, group, dim, 1, 1);
      text += 2;
    } else {
      PutMsgWinChar(window, code, 1, 0, group, dim, 1, 1);
      text += 1;
    }
  }
  if (DebugModeFlag != 0) AppendTextLogString(item.text.As<const char>());
}

}  // namespace

void ReportNoSelectable(int window) {
  // StartTextSel calls this before it refuses a bad window, so the number may be out of range; the
  // debug notes are written either way.
  if (ValidWindow(window)) {
    MsgWinWorks[window].requested = 0;
    NoteMsgWinTransition(MsgWinWorks[window]);
    MsgWinWorks[window].used = 0;
  }
  DebugMsgReport(kCheckHeadline, kNoSelectableText, kDebugMsgNote, kDebugMsgChoice);
  DebugMsgReport(kResultHeadline, kNoChoiceResult, kDebugMsgNote, kDebugMsgChoice);
}

void LayoutSelItems(SelList& list, int window, int kind, int indent, int cursorSelect) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
  SelItem* items = list.Items();
  // Hidden items add neither a line nor a width, and blank ones add only a line.
  int lines = 0, widest = 0;
  for (int i = 0; i < list.count; ++i) {
    if (!IsLaidOut(items[i])) continue;
    ++lines;
    if (items[i].state != kSelItemBlank) widest = std::max(widest, items[i].width);
  }
  // This has to come before PositionSelWindow, which centres by the outer size that the new text
  // layout may change.
  PrepareSelWindowText(window, kind, lines, widest, indent);
  PositionSelWindow(window);
  // Asked ahead of the show request, while the answer still describes the window as it was.
  if (MsgWinIsUsed(window) == 0) MsgWinOpenWait = 1;
  MsgWinRequestShow(window);
  SetMsgWinPriority(window, kMsgWinFrontPriority);

  const MsgWinLayoutValues& layout = work.layout;
  // Only a choice in the current window is split into columns; a window of its own has just been
  // sized to hold its lines.
  const int columns =
      kind == kSelCmdCurWindow && list.count >= 2 ? CountSelColumns(window, lines) : 1;
  const int columnsLeft = state.textX - kSelRectLead;
  // The columns share what lies right of the first column's edge, but none is narrower than one
  // character. With bufWidth 600, textX 4 and three columns, each is 200 wide and the rectangles
  // run 0 to 199, 200 to 399 and 400 to 599.
  const int columnWidth =
      std::max((layout.bufWidth - columnsLeft) / std::max(columns, 1), state.mojiSize);
  const int firstY = state.textY;
  // Each item's colour is set through the window's mojiColor, so the window's own colour is kept
  // here and put back after the loop.
  const int savedColour = state.mojiColor;
  const int dim = cursorSelect != 0 ? settings.selComMojiDark : 0;
  int column = 0, lowestY = state.textY;
  for (int i = 0; i < list.count; ++i) {
    SelItem& item = items[i];
    if (!IsLaidOut(item)) continue;
    const int x = kind == kSelCmdCurWindow ? state.textX : 0;
    int textX = x;
    // The rectangle is left, top, right, bottom in text area coordinates. In a window of its own
    // with width 400 and mojiPos[2] 20, left is -4 and right becomes 363; seen from the window's
    // edges that is 16 to 383, with the same margin on both sides.
    item.rect[0] = x - kSelRectLead;
    item.rect[2] = layout.bufWidth;
    if (columns > 1) {
      item.rect[0] = columnsLeft + column * columnWidth;
      item.rect[2] = item.rect[0] + columnWidth - 1;
      textX = item.rect[0] + kSelRectLead;
    } else if (kind == kSelCmdOwnWindow && item.rect[0] + settings.mojiPos[2] >= 0) {
      // Symmetric about the window's centre, which lies mojiPos[2] left of the text's origin.
      item.rect[2] = layout.width - 1 - item.rect[0] - 2 * settings.mojiPos[2];
    }
    item.rect[1] = state.textY;
    item.rect[3] = state.textY + state.mojiSize - 1;
    if (indent != 0) textX += layout.pitchX;
    if (HasShownText(item)) {
      const int textWidth = item.width * layout.pitchX / 2;
      // Centring replaces the indented position. An item of width 10 at pitchX 24 is 120 wide, and
      // in a text area of 480 it starts at 180.
      if (settings.selComMojiPos != 0 && columns == 1 && textWidth < layout.textWidth) {
        textX = (layout.textWidth - textWidth) / 2;
      }
      state.mojiColor = item.colour;
      state.textX = textX;
      PrintSelItemText(window, item, i, dim);
    }
    // Blank items break the line too, which is what gives them their empty row.
    BreakMsgWinLine(window, 0, 1);
    lowestY = std::max(lowestY, state.textY);
    // The same overflow test as in CountSelColumns, made after the line break. The two must stay
    // in step, or items would land in columns that the widths did not allow for.
    if (columns > 1 && state.textY + state.mojiSize > layout.bufHeight) {
      ++column;
      state.textY = firstY;
    }
  }
  // The last column may be shorter than the first, so the cursor goes to the lowest line reached
  // and later text starts below the whole choice.
  if (columns > 1) state.textY = lowestY;
  state.mojiColor = savedColour;
}

int StartTextSel(InterpContext& ctx, SceneRecord& rec, int window, int kind, int cursorImage,
                 int cursorSelect, int* hasCursorCodes) {
  const bool valid = ValidWindow(window);
  if (valid) {
    ResetMsgWinNameState(window);
    MsgWinStates[window].rubyMode = 0;
    // This must be asked before the list is freed below, since it depends on CurrentSelList still
    // naming its window.
    const bool shown = (CurrentSelList.items.data != nullptr && CurrentSelList.window == window) ||
                       (LastSelList.items.data != nullptr && LastSelList.window == window);
    if (shown && MsgWinIsOpen(window) != 0) MsgWinCountChange(window);
  }
  SelList& list = CurrentSelList;
  FreeSelList(&list);
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  // The block is read even for an invalid window, with colour 0, because reading it is the only
  // way to find where the script goes on. The window is refused further down.
  const int parsed = ParseSelList(&list, at, ctx, window,
                                  valid ? MsgWinStates[window].mojiColor : 0, 1, hasCursorCodes);
  rec.cur = at.pos;
  if (parsed == kSelParseBad) {
    // A malformed block leaves no known place to resume from, so the scene is stopped rather than
    // read on from the middle of the block.
    StopAtSceneEnd(rec);
    return 0;
  }
  if (parsed == kSelParseNone) {
    ReportNoSelectable(window);
    FreeSelList(&list);
    return 0;
  }
  // Every window outside 0..63 is refused, negative ones as well: they name no settings.
  if (!valid || (kind == kSelCmdOwnWindow && Gameexe.windows.msgWin[window].selComUse == 0)) {
    // selComUse matters only to a choice with its own window; one in the current window needs just
    // a valid number.
    DebugMsgReport(kSelErrorHeadline, valid ? kSelNotAllowedText : kBadWindowText, kDebugMsgError,
                   kDebugMsgNoCategory);
    FreeSelList(&list);
    return 0;
  }
  // A choice in the text's own window replaces the page the player read there: it goes to the
  // backlog as laid out, before the window is emptied. A choice window of its own leaves the page
  // beside it to the next page start, which stores both.
  if (kind == kSelCmdOwnWindow && window == ctx.msgWindow) StartMsgWinPage(window, 1, 1);
  // A cursor code on an item forces the indent even when cursorImage is 0.
  LayoutSelItems(list, window, kind, *hasCursorCodes != 0 ? 1 : cursorImage, cursorSelect);
  // -1 matches no item's index, so the choice starts with nothing highlighted or pressed.
  list.highlight = list.pressed = list.drawState = -1;
  list.chosenRectKept = 0;
  return 1;
}

}  // namespace sf
