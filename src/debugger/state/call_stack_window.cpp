/*
 * Shows the interpreter's call stack as a debug list, one row per frame. A row below the current
 * depth takes its K and L from the frame that saved them, while the row at the depth takes them
 * from the live state block. The interpreter writes single rows as the stack moves, and a full
 * redraw rebuilds the same picture from the live context. The row functions return early when slot
 * 15 has no window or the row is out of range, so callers need no check.
 */
#include "debugger/state/call_stack_window.h"

#include <cstdint>
#include <cstring>

#include "base/format.h"
#include "debugger/host/list_windows.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

namespace {

constexpr int kSlot = 15;
constexpr int kColumns = 62;
constexpr int kFirstKColumn = 6;
constexpr int kFirstLColumn = kFirstKColumn + kBankKSize;

// The pointers aim at the titles of the same object, so a copy would still refer to the first
// table's text; Columns therefore hands out a reference. Eight bytes just hold "Seen #Z" and its
// terminator.
struct ColumnTable {
  char titles[kColumns][8];
  const char* pointers[kColumns];
  int widths[kColumns];
};

const ColumnTable& Columns() {
  static ColumnTable table{};
  // The first pointer is set once its title is formatted, so later calls return the finished
  // table.
  if (table.pointers[0] != nullptr) return table;
  const char* fixed[kFirstKColumn] = {"Ind", "Seen #Z", "Line", "", "Seen #Z", "Command"};
  constexpr int kFixedWidths[kFirstKColumn] = {30, 65, 60, 30, 65, 180};
  for (int c = 0; c < kColumns; ++c) {
    if (c < kFirstKColumn) {
      FormatString(table.titles[c], "%s", fixed[c]);
      table.widths[c] = kFixedWidths[c];
    } else {
      const bool k = c < kFirstLColumn;
      FormatString(table.titles[c], k ? "K[%02d]" : "L[%02d]",
                   k ? c - kFirstKColumn : c - kFirstLColumn);
      table.widths[c] = 50;
    }
    table.pointers[c] = table.titles[c];
  }
  return table;
}

constexpr char kDummyCall[] = "\xc0\xde\xd0\xb0\xba\xb0\xd9";  // ﾀﾞﾐｰｺｰﾙ
constexpr char kArrow[] = "\x81\xa8";                          // →

bool Open() { return DebugWindowTable[kSlot] != 0; }
// The unsigned cast turns -1 into a huge number, so one comparison rejects both ends.
bool RowInRange(int row) { return static_cast<std::uint32_t>(row) < kCallStackSize; }

void WritePosition(int row, int column, std::int32_t scene, std::int32_t entry) {
  char text[32];
  FormatString(text, "%04d [%02d]", scene, entry);
  SetDebugListCell(kSlot, row, column, text);
}

// K strings (a saved frame's are shown within their 64 bytes) and signed L integers.
void WriteLocals(int row, const char (&k)[kBankKSize][kBankKCellSize],
                 const std::int32_t (&l)[kBankLSize]) {
  char text[kBankKCellSize + 1];
  for (int i = 0; i < kBankKSize; ++i) {
    std::memcpy(text, k[i], kBankKCellSize);
    text[kBankKCellSize] = '\0';
    SetDebugListCell(kSlot, row, kFirstKColumn + i, text);
  }
  for (int i = 0; i < kBankLSize; ++i) {
    FormatString(text, "%$d", l[i]);
    SetDebugListCell(kSlot, row, kFirstLColumn + i, text);
  }
}

void BlankRow(int row) {
  for (int c = 1; c < kColumns; ++c) SetDebugListCell(kSlot, row, c, "");
}

}  // namespace

// The current frame has not called anything yet, so its line, arrow and callee columns are blanked
// and its savedK and savedL are not read.
void SetCallStackRow(int row, const CallStackFrame& frame, bool isCurrent) {
  if (!Open() || !RowInRange(row)) return;
  WritePosition(row, 1, frame.callerScene, frame.callerEntry);
  if (isCurrent) {
    for (int c = 2; c < kFirstKColumn; ++c) SetDebugListCell(kSlot, row, c, "");
    WriteLocals(row, LiveStateBlock.bankK, LiveStateBlock.bankL);
    return;
  }
  char line[16];
  FormatString(line, "%d", frame.callerLine);
  SetDebugListCell(kSlot, row, 2, line);
  SetDebugListCell(kSlot, row, 3, kArrow);
  // These two kinds show no callee position, so the scene and entry column is emptied.
  if (frame.calleeKind == kCallDummy || frame.calleeKind == kCallGosub) {
    SetDebugListCell(kSlot, row, 4, "");
    SetDebugListCell(kSlot, row, 5, frame.calleeKind == kCallGosub ? "GOSUB" : kDummyCall);
  } else {
    WritePosition(row, 4, frame.calleeScene, frame.calleeEntry);
    SetDebugListCell(kSlot, row, 5, FarCallName(frame.calleeType));
  }
  WriteLocals(row, frame.savedK, frame.savedL);
}

void ClearCallStackRow(int row) {
  if (!Open() || !RowInRange(row)) return;
  BlankRow(row);
}

void RefreshCallStackFromDepth(int depth) {
  if (!Open() || !RowInRange(depth)) return;
  // Rows above the depth stay as they are: with depth 3, rows 0 to 2 keep their text and row 3 is
  // written again after the blanking.
  for (int row = depth; row < kCallStackSize; ++row) BlankRow(row);
  SetCallStackRow(depth, LiveStateBlock.interpContext.frames[depth], true);
  SelectDebugListRow(kSlot, depth);
}

void SelectCallStackRow(int row) {
  if (Open() && RowInRange(row)) SelectDebugListRow(kSlot, row);
}

void RedrawCallStackWindow() {
  if (!Open()) return;
  const InterpContext& ctx = LiveStateBlock.interpContext;
  for (int row = 0; row < kCallStackSize; ++row) BlankRow(row);
  for (int row = 0; row < ctx.depth && row < kCallStackSize; ++row) {
    SetCallStackRow(row, ctx.frames[row], false);
  }
  if (RowInRange(ctx.depth)) {
    SetCallStackRow(ctx.depth, ctx.frames[ctx.depth], true);
    SelectDebugListRow(kSlot, ctx.depth);
  }
}

// The redraw works through kSlot, so slot must be 15 and its table entry must be set by the time
// the redraw runs.
void InitCallStackWindow(int slot) {
  const ColumnTable& columns = Columns();
  OpenDebugListWindow(slot, kColumns, columns.pointers, columns.widths, kCallStackSize, "%03d");
  // The current row is selected in place of the stored selection.
  RedrawCallStackWindow();
}

void RefreshCallStackWindow(int, int full) {
  if (full == 1) RedrawCallStackWindow();
}

}  // namespace sf
