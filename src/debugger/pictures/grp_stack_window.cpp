/*
 * Shows the stack of graphics commands in a list window, one row per entry. The entry's opcode
 * gives the command name and decides which of its fields appear in the file, source, target,
 * colour, mask and size columns. A push writes one row, a pop blanks rows, and a full refresh
 * rebuilds the list from GrpStackEntries; with the window closed these calls do nothing, and
 * opening it runs the full refresh to catch up. The selection is kept on the top entry.
 */
#include "debugger/pictures/grp_stack_window.h"

#include <algorithm>
#include <cstring>

#include "base/format.h"
#include "base/modal_box.h"
#include "debugger/host/list_windows.h"
#include "graphics/tone_curve.h"

namespace sf {

// Searched from the front by opcode. The BOX prefix has a function: from opcode 50 to 741 it marks
// a command that also exists as a RECT twin 1000 higher, and the twin's name is built from the
// text after those three letters. A new entry needs the array size raised to match.
const GrpStackOpcodeNameEntry GrpStackOpcodeNames[88] = {
    {0, "NOP"},
    {10, "GRPKEEP"},
    {15, "BANKALLOC"},
    {16, "BANKFREE"},
    {17, "BANKBANK"},
    {20, "PDTEXPANDMASK"},
    {21, "MASKBANKCOPY"},
    {30, "KANJI"},
    {31, "GCLS"},
    {34, "PIXELPUT"},
    {35, "PIXELSET"},
    {50, "BOXPDTEXPAND"},
    {51, "BOXPDTEXPANDCHR"},
    {52, "BOXWAIP"},
    {53, "BOXBG"},
    {54, "BOXCHR"},
    {55, "BOXBGCHR"},
    {56, "BOXGRP"},
    {57, "BOXBGCHRDC"},
    {58, "BOXBGCHRKEEP"},
    {70, "PDTEXPAND"},
    {71, "PDTEXPANDCHR"},
    {72, "WAIP"},
    {73, "BG"},
    {74, "CHR"},
    {75, "BGCHR"},
    {76, "GRP"},
    {77, "BGCHRDC"},
    {78, "BGCHRKEEP"},
    {100, "BOXCOPY"},
    {101, "BOXCOPYMASK"},
    {102, "BOXCOPYMASKBLEND"},
    {120, "BOXMASKCOPY"},
    {121, "BOXMASKCOPYMASK"},
    {140, "BOXANTIMASKCOPY"},
    {141, "BOXANTIMASKCOPYMASK"},
    {160, "BOXROTATECOPY"},
    {161, "BOXROTATECOPYMASK"},
    {162, "BOXROTATECOPY_ADD"},
    {163, "BOXROTATECOPYMASK_ADD"},
    {164, "BOXROTATECOPY_SUB"},
    {165, "BOXROTATECOPYMASK_SUB"},
    {200, "BOXEMPTY"},
    {201, "BOXFILL"},
    {220, "BOXMASKEMPTY"},
    {221, "BOXMASKFILL"},
    {240, "BOXANTIMASKEMPTY"},
    {241, "BOXANTIMASKFILL"},
    {300, "BOXNEGA"},
    {301, "BOXMONO"},
    {302, "BOXRGB"},
    {303, "BOXDARK"},
    {320, "BOXMASKNEGA"},
    {321, "BOXMASKMONO"},
    {322, "BOXMASKRGB"},
    {323, "BOXMASKDARK"},
    {340, "BOXANTIMASKNEGA"},
    {341, "BOXANTIMASKMONO"},
    {342, "BOXANTIMASKRGB"},
    {343, "BOXANTIMASKDARK"},
    {400, "BOXXCHG"},
    {401, "BOXSTRETCH"},
    {402, "BOXSTRETCHMOVE"},
    {403, "BOXFADE"},
    {406, "BOXSCROLL"},
    {407, "BOXSHIFT"},
    {408, "BOXSLIDE"},
    {409, "BOXSTRETCHMASK"},
    {410, "BOXNUMBER"},
    {411, "BOXNUMBERMASK"},
    {500, "BOXCOPYEASY"},
    {501, "BOXCOPYAND"},
    {502, "BOXCOPYOR"},
    {600, "BOXCOPY_ADD"},
    {601, "BOXCOPYMASK_ADD"},
    {620, "BOXMASKCOPY_ADD"},
    {621, "BOXMASKCOPYMASK_ADD"},
    {640, "BOXANTIMASKCOPY_ADD"},
    {641, "BOXANTIMASKCOPYMASK_ADD"},
    {700, "BOXCOPY_SUB"},
    {701, "BOXCOPYMASK_SUB"},
    {720, "BOXMASKCOPY_SUB"},
    {721, "BOXMASKCOPYMASK_SUB"},
    {740, "BOXANTIMASKCOPY_SUB"},
    {741, "BOXANTIMASKCOPYMASK_SUB"},
    {2000, "SERIALPDTANM"},
    {2001, "SERIALPDTSTRETCHANM"},
    {2002, "SERIALPDTSCROLL"},
};

namespace {

constexpr int kSlot = 14;
constexpr int kColumns = 8;
constexpr int kTwinOffset = 1000;
// Column 0 is the row's index; the seven others match the cells array, cell 0 being Command.
constexpr const char* kTitles[kColumns] = {"Ind",
                                           "Command",
                                           "FileName",
                                           "Src(Bank:X1,Y1,X2,Y2)",
                                           "Dst(Bank:X1,Y1,X2,Y2)",
                                           "R,G,B,(Tr/Rate)",
                                           "Mask",
                                           "Size"};
constexpr int kWidths[kColumns] = {30, 120, 80, 140, 140, 100, 40, 40};

// 未処理のグラフィックコマンドです。
constexpr char kUnknownText[] =
    "\x96\xA2\x8F\x88\x97\x9D\x82\xCC\x83\x4F\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4E\x83\x52"
    "\x83\x7D\x83\x93\x83\x68\x82\xC5\x82\xB7\x81\x42";
constexpr char kUnknownCaption[] = "GRPSTACKSTATUS";

// A damaged save can hold many unknown entries: one box per write pass (a push or a rewrite).
bool boxShown = false;

const char* BaseName(int opcode) {
  for (const GrpStackOpcodeNameEntry& entry : GrpStackOpcodeNames) {
    if (entry.opcode == opcode) return entry.name;
  }
  return nullptr;
}

// The opcode a RECT twin stands for; the opcode itself otherwise.
int BaseOpcode(int opcode) {
  // The limits are the lowest and highest BOX opcodes, 50 and 741, plus the offset.
  if (opcode < 1050 || opcode > 1741) return opcode;
  // 1100 leads to 100, BOXCOPY, and so counts as its twin. 1070 leads to 70, PDTEXPAND, which has
  // no BOX prefix, so 1070 is returned as it is and finds no name.
  const char* base = BaseName(opcode - kTwinOffset);
  return base != nullptr && std::strncmp(base, "BOX", 3) == 0 ? opcode - kTwinOffset : opcode;
}

// Used for short numeric cells; the entry's own text fields go through Field and string joins
// instead of this fixed buffer.
template <typename... Args>
std::string Text(const char* format, const Args&... args) {
  char text[160];
  FormatString(text, format, args...);
  return text;
}

std::string SrcRect(const GrpStackEntry& e) {
  return Text("%03d : %$d, %$d, %$d, %$d", e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2);
}
std::string SrcRectOnly(const GrpStackEntry& e) {
  return Text("%$d, %$d, %$d, %$d", e.srcX1, e.srcY1, e.srcX2, e.srcY2);
}
std::string DstRect(const GrpStackEntry& e) {
  return Text("%03d : %$d, %$d, %$d, %$d", e.dstBank, e.dstX, e.dstY, e.dstX2, e.dstY2);
}
std::string DstPoint(const GrpStackEntry& e) {
  return Text("%03d : %$d, %$d", e.dstBank, e.dstX, e.dstY);
}
std::string Bank(int bank) { return Text("%03d", bank); }
std::string Rgb(const GrpStackEntry& e) {
  return Text("%d, %d, %d", e.colourR, e.colourG, e.colourB);
}
std::string RgbTr(const GrpStackEntry& e) {
  return Text("%d, %d, %d, (%d)", e.colourR, e.colourG, e.colourB, e.alpha);
}
std::string Tr(const GrpStackEntry& e) { return Text("%d", e.alpha); }
// A slot of -1 means no mask and leaves the cell empty.
std::string Mask(const GrpStackEntry& e) { return e.maskSlot != -1 ? Bank(e.maskSlot) : ""; }

// A text field within its own bytes, whatever a save holds there.
std::string Field(const char (&field)[kGrpTextSize]) {
  return std::string(field, strnlen(field, kGrpTextSize));
}

std::string FileLabel(const GrpStackEntry& e, bool repeatMark) {
  std::string label = Field(e.text1);
  // A negative tone means none; otherwise its label follows the name in brackets.
  if (e.tone >= 0) {
    char tone[32];
    ToneCurveFormatLabel(e.tone, tone, sizeof tone);
    label += std::string(" (") + tone + ")";
  }
  // Only the BG and CHR group asks for this mark; the PDTEXPAND commands leave it out even when
  // the flag is set.
  if (repeatMark && e.repeatFlag != 0) label += " ( ??? )";
  return label;
}

bool Between(int opcode, int low, int high) { return opcode >= low && opcode <= high; }

// Columns 2 to 7 (cells[1] to cells[6]) by the opcode's group.
void FormatParameters(const GrpStackEntry& e, int op, std::string (&c)[7]) {
  std::string& file = c[1];
  std::string& src = c[2];
  std::string& dst = c[3];
  std::string& colour = c[4];
  std::string& mask = c[5];
  std::string& size = c[6];
  if (op == 15) {
    dst = DstPoint(e);
  } else if (op == 16) {
    dst = Bank(e.dstBank);
  } else if (op == 17 && e.wholeFlag != 0) {
    // A whole-bank copy shows the bank numbers alone. This case has to stand before the plain test
    // for 17, which would otherwise take it.
    src = Bank(e.srcBank);
    dst = Bank(e.dstBank);
  } else if (op == 17) {
    src = SrcRect(e);
    dst = DstPoint(e);
  } else if (op == 20) {
    file = Field(e.text1);
    dst = Bank(e.dstBank);
  } else if (op == 21) {
    src = Bank(e.srcBank);
    dst = Bank(e.dstBank);
  } else if (op == 30) {
    // The string is stored in two fields, the second carrying on where the first ends.
    file = Field(e.text1) + Field(e.text2);
    dst = DstPoint(e);
    colour = Rgb(e);
    size = Text("%d", e.fontSize);
  } else if (op == 31) {
    dst = Bank(e.dstBank);
    colour = Rgb(e);
  } else if (op == 34 || op == 35) {
    dst = DstPoint(e);
    colour = Rgb(e);
  } else if (op == 50 || op == 51 || op == 70 || op == 71) {
    file = FileLabel(e, false);
    // With the whole flag set, the rectangle, the target point and the rate are left out.
    if (e.wholeFlag != 0) {
      dst = Bank(e.dstBank);
    } else {
      src = SrcRectOnly(e);
      dst = DstPoint(e);
      colour = Tr(e);
    }
  } else if (op == 52 || op == 72) {
    // These commands take their source from a bank and a rectangle of their own, not from the
    // srcBank fields.
    src = Text("%03d : %$d, %$d, %$d, %$d", e.waipBank, e.rect2X1, e.rect2Y1, e.rect2X2, e.rect2Y2);
    dst = DstPoint(e);
    colour = Tr(e);
  } else if (Between(op, 53, 58) || Between(op, 73, 78)) {
    file = FileLabel(e, true);
    src = SrcRect(e);
    dst = DstPoint(e);
    colour = Tr(e);
  } else if (Between(op, 160, 165)) {
    src = Text("%03d : %$d, %$d, %$d, %$d, (%$d, %$d)", e.srcBank, e.srcX1, e.srcY1, e.srcX2,
               e.srcY2, e.srcCentreX, e.srcCentreY);
    dst = Text("%03d : %$d, %$d, %$d, %$d, (%$d, %$d)", e.dstBank, e.dstX, e.dstY, e.dstX2, e.dstY2,
               e.dstCentreX, e.dstCentreY);
    colour = Text("Rotate(%$d)  Scale(%$d, %$d)  Tr(%d)", e.angle, e.zoomX, e.zoomY, e.alpha);
  } else if (Between(op, 100, 141) || Between(op, 600, 741)) {
    src = SrcRect(e);
    dst = DstPoint(e);
    colour = Tr(e);
    mask = Mask(e);
  } else if (Between(op, 200, 241)) {
    dst = DstRect(e);
    colour = RgbTr(e);
    mask = Mask(e);
  } else if (Between(op, 300, 343)) {
    dst = DstRect(e);
    // The three groups start at 300, 320 and 340, all multiples of 20, so the remainder is the
    // kind in each: 322 gives 2, RGB, and 343 gives 3, DARK. DARK shares the last branch below
    // with RGB.
    const int kind = op % 20;  // 0 NEGA, 1 MONO, 2 RGB, 3 DARK
    colour = kind == 0   ? Text("%d", e.reverse)
             : kind == 1 ? Text("%d", e.grey)
                         : Text("%$d, %$d, %$d", e.toneR, e.toneG, e.toneB);
    mask = Mask(e);
  } else if (op == 400 || op == 501 || op == 502 || Between(op, 406, 408)) {
    src = SrcRect(e);
    dst = DstPoint(e);
  } else if (op == 401 || op == 409) {
    src = SrcRect(e);
    dst = DstRect(e);
    colour = Tr(e);
  } else if (op == 402) {
    src = SrcRect(e);
    dst = DstRect(e);
  } else if (op == 403) {
    dst = DstRect(e);
    colour = Rgb(e);
  } else if (op == 410 || op == 411) {
    // With no file to name, this column shows the number and its digit settings. The source cell
    // adds the zoom and centre fields to its point.
    file = Text("%$d : %$d,%$d,%$d", e.number, e.digitWidth, e.zeroPad, e.signForm);
    src = Text("%03d : %$d,%$d, %$d,%$d, %$d,%$d", e.srcBank, e.srcX1, e.srcY1, e.zoomX, e.zoomY,
               e.srcCentreX, e.srcCentreY);
    dst = Text("%03d : %$d,%$d, %$d,%$d", e.dstBank, e.dstX, e.dstY, e.dstCentreX, e.dstCentreY);
    colour = Tr(e);
  } else if (op == 500) {
    src = SrcRect(e);
    dst = DstPoint(e);
    colour = RgbTr(e);
  } else if (op >= 2000 && op <= 2002) {
    file = Field(e.text1);
    // SERIALPDTSCROLL shows only a source point, and SERIALPDTANM only a target point; the other
    // cases show full rectangles.
    src = op == 2002 ? Text("%$d, %$d", e.srcX1, e.srcY1) : SrcRectOnly(e);
    dst = op == 2000 ? DstPoint(e) : DstRect(e);
  }
}

bool Open() { return DebugWindowTable[kSlot] != 0; }

void WriteRow(int row, const GrpStackEntry& entry) {
  std::string cells[7];
  // Formatting comes before any cell is written, so an unknown opcode leaves the row just as it
  // was.
  if (!FormatGrpStackRow(entry, cells)) {
    if (!boxShown) ShowModalOkBox(kUnknownText, kUnknownCaption);
    boxShown = true;
    return;
  }
  // Shifted by one because column 0 holds the index.
  for (int c = 0; c < 7; ++c) SetDebugListCell(kSlot, row, c + 1, cells[c].c_str());
}

void BlankRow(int row) {
  for (int c = 1; c < kColumns; ++c) SetDebugListCell(kSlot, row, c, "");
}

}  // namespace

bool GrpStackOpcodeName(int opcode, std::string* name) {
  // A base that differs from the opcode is certain to have a BOX name, so skipping three letters
  // below stays within the text: 1100 becomes RECTCOPY. For an unknown opcode the caller's string
  // is not touched.
  const int base = BaseOpcode(opcode);
  const char* text = BaseName(base);
  if (text == nullptr) return false;
  *name = base == opcode ? text : std::string("RECT") + (text + 3);
  return true;
}

bool FormatGrpStackRow(const GrpStackEntry& entry, std::string (&cells)[7]) {
  std::string name;
  if (!GrpStackOpcodeName(entry.opcode, &name)) return false;
  // FormatParameters fills only some cells, so without this a reused array would show texts of the
  // entry before.
  for (std::string& cell : cells) cell.clear();
  cells[0] = name;
  FormatParameters(entry, BaseOpcode(entry.opcode), cells);
  return true;
}

int IsGrpStackWindowOpen() { return Open() ? 1 : 0; }

void SetGrpStackRow(const GrpStackEntry& entry, int row) {
  if (!Open() || row < 0 || row >= kGrpStackSize) return;
  // Each push may raise its own box for an unknown opcode; the flag holds back repeats only within
  // one pass.
  boxShown = false;
  WriteRow(row, entry);
  SelectDebugListRow(kSlot, row);
}

void BlankGrpStackRow(int row) {
  if (!Open() || row < 0 || row >= kGrpStackSize) return;
  BlankRow(row);
  // The entry below becomes the top of the stack and is selected; for row 0 the selection stays
  // there.
  SelectDebugListRow(kSlot, row > 0 ? row - 1 : 0);
}

// Leaves the first n entries: with n at 5, rows 5 and up are blanked and row 4 is selected. An n
// equal to the stack size leaves nothing to blank and returns early.
void ClearGrpStackRowsFrom(int n) {
  if (!Open() || n < 0 || n >= kGrpStackSize) return;
  for (int row = n; row < kGrpStackSize; ++row) BlankRow(row);
  SelectDebugListRow(kSlot, n > 0 ? n - 1 : 0);
}

void RefreshGrpStackWindow() {
  if (!Open()) return;
  boxShown = false;
  // All rows are blanked first, because those past the count and those with unknown opcodes are
  // not written below and would keep old text.
  for (int row = 0; row < kGrpStackSize; ++row) BlankRow(row);
  // The count is limited to the array, so a bad value cannot lead the loop past its end.
  const int count = std::clamp(GrpStackCount, 0, kGrpStackSize);
  for (int row = 0; row < count; ++row) WriteRow(row, GrpStackEntries[row]);
  if (count > 0) SelectDebugListRow(kSlot, count - 1);
}

void InitGrpStackWindow(int slot) {
  // The refresh works on slot 14 and does nothing while that slot's window is unset, so slot has
  // to be 14 and its window in place after this call.
  OpenDebugListWindow(slot, kColumns, kTitles, kWidths, kGrpStackSize, "%03d");
  // The last entry is selected in place of the stored selection.
  RefreshGrpStackWindow();
}

void RefreshGrpStackWindowSlot(int, int full) {
  // Other refreshes have nothing to do here, since pushes and pops write their rows directly.
  if (full == 1) RefreshGrpStackWindow();
}

}  // namespace sf
