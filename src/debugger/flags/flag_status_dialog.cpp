/*
 * Runs the flag status dialog, in which a tester picks a view, then a range, and edits the values
 * listed. Choosing a view sets the view code and the ranges; filling the values turns code and
 * range into rows that pair a bank with an index, and reading, editing and comments all go through
 * those rows. Edits reach only the working copy, which is allocated at the start and must exist
 * before a value is read. Closing stores the open edit, then the window's placement, and last
 * writes the copy back and frees it.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/flags/flag_status_copy.h"
#include "debugger/host/debug_host.h"

namespace sf {

namespace {

using platform::DialogControl;
using platform::DialogSpec;

constexpr int kTemplateId = 309;
constexpr int kOkId = 20303;
constexpr int kUndoId = 20505;
constexpr int kEditId = 20214;
constexpr int kSpinId = 20412;
constexpr int kViewListId = 20274;
constexpr int kRangeListId = 20275;
constexpr int kValueListId = 20276;
constexpr int kStatusColumn = 1;
constexpr int kCommentColumn = 2;
constexpr int kRangeSize = 1000;
constexpr int kEditTextLimit = 1023;
// Marks separators and the state with nothing chosen. The codes of the flag windows start at -2 so
// that they cannot meet it.
constexpr int kNoView = -1;
// The value list's geometry as the cell editor places itself over it.
constexpr int kValueRowHeight = 18;
constexpr int kValueHeaderHeight = 20;

constexpr char kSeparator[] = "--------";
constexpr char kUnknownValue[] = "?";

// A fixed entry of the view list after the twenty flag windows: its text, view code and ranges.
struct ViewEntry {
  const char* text;
  int code;
  // Ranges of kRangeSize elements to offer; 0 for the two name views, which are listed whole, and
  // for separators.
  int ranges;
};
constexpr ViewEntry kFixedViews[] = {
    {kSeparator, kNoView, 0},
    {"A[0000]", 0, 2},
    {"B[0000]", 1, 2},
    {"C[0000]", 2, 2},
    {"D[0000]", 3, 2},
    {"E[0000]", 4, 2},
    {"F[0000]", 5, 2},
    {"G[0000]", 6, 2},
    {"Z[0000]", 25, 2},
    {kSeparator, kNoView, 0},
    {"M[0000]", 12, 2},
    {"S[0000]", 18, 2},
    {kSeparator, kNoView, 0},
    {"\x81\x96\x96\xbc\x91O", kFlagBankGlobalName, 0},  // ＊名前
    {"\x81\x93\x96\xbc\x91O", kFlagBankLocalName, 0},   // ％名前
    {kSeparator, kNoView, 0},
    {"Ab[00000]", 26, 64},
    {"Bb[00000]", 27, 64},
    {"Cb[00000]", 28, 64},
    {"Db[00000]", 29, 64},
    {"Eb[00000]", 30, 64},
    {"Fb[00000]", 31, 64},
    {"Gb[00000]", 32, 64},
    {"Zb[00000]", 51, 64},
    {kSeparator, kNoView, 0},
    {"A2b[00000]", 52, 32},
    {"B2b[00000]", 53, 32},
    {"C2b[00000]", 54, 32},
    {"D2b[00000]", 55, 32},
    {"E2b[00000]", 56, 32},
    {"F2b[00000]", 57, 32},
    {"G2b[00000]", 58, 32},
    {"Z2b[00000]", 77, 32},
    {kSeparator, kNoView, 0},
    {"A4b[00000]", 78, 16},
    {"B4b[00000]", 79, 16},
    {"C4b[00000]", 80, 16},
    {"D4b[00000]", 81, 16},
    {"E4b[00000]", 82, 16},
    {"F4b[00000]", 83, 16},
    {"G4b[00000]", 84, 16},
    {"Z4b[00000]", 103, 16},
    {kSeparator, kNoView, 0},
    {"A8b[0000]", 104, 8},
    {"B8b[0000]", 105, 8},
    {"C8b[0000]", 106, 8},
    {"D8b[0000]", 107, 8},
    {"E8b[0000]", 108, 8},
    {"F8b[0000]", 109, 8},
    {"G8b[0000]", 110, 8},
    {"Z8b[0000]", 129, 8},
};

// The variable behind one line of the value list. The bank is kept per row because a flag window
// can mix banks.
struct ValueRow {
  int bank;
  int index;
};

// One record serves the file, so one dialog can run at a time; Init resets it.
struct FlagStatusDialogState {
  int viewIndex = -1;
  int viewCode = kNoView;
  // The range last filled, kept so that UNDO can list the same rows again.
  int rangeIndex = -1;
  // The row chosen last, as an index into rows. It outlives a change of view, so its users check
  // it against the current rows.
  int editRow = -1;
  // True while the edit field holds text not yet stored; CommitEdit stores nothing without it.
  bool editing = false;
  bool closed = false;
  // Runs parallel to the value list's rows: the same count in the same order.
  std::vector<ValueRow> rows;
};
FlagStatusDialogState state;

bool IsNameBank(int bank) { return bank == kFlagBankGlobalName || bank == kFlagBankLocalName; }
bool IsStringBank(int bank) { return bank == kVarBankM || bank == kVarBankS || IsNameBank(bank); }

// The width of a view's elements in bits (32 for a bank).
int ViewBits(int bank) {
  // Bank codes come in groups of 26 letters, one group per width: Z2b is 77, and 77 / 26 = 2
  // selects 2 bits.
  static constexpr int kBits[] = {32, 1, 2, 4, 8};
  return bank >= 0 && bank < kVarBankIdCount ? kBits[bank / kVarBankLetterCount] : 32;
}

DialogControl* Control(DialogSpec& dialog, int id) {
  return platform::FindDialogControl(dialog, id);
}
platform::ListViewData& Values(DialogSpec& dialog) {
  return Control(dialog, kValueListId)->listView;
}

std::string ValueText(const ValueRow& row) {
  if (IsStringBank(row.bank)) {
    const char* text = FlagStatusGetString(row.bank, row.index);
    return text != nullptr ? text : "";
  }
  // Asked before the read, because the copy answers 0 for an element it does not hold and that
  // would look like a real value.
  if (FlagStatusBeyondAllocBank(row.bank, row.index)) return kUnknownValue;
  char text[16];
  FormatString(text, "%$d", FlagStatusReadInt(row.index, row.bank));
  return text;
}

// A window without a title still gets an empty line. The position in this list is therefore the
// window number below kFlagWindowCount, and from there on an index into kFixedViews, as SelectView
// expects.
void FillViews(DialogSpec& dialog) {
  DialogControl* views = Control(dialog, kViewListId);
  views->itemsSjis.clear();
  for (int window = 0; window < kFlagWindowCount; ++window) {
    const char* title = FlagWindowTitle(window);
    views->itemsSjis.push_back(title != nullptr ? title : "");
  }
  for (const ViewEntry& entry : kFixedViews) views->itemsSjis.push_back(entry.text);
  views->value = -1;
}

// Sets the view code and refills the range list, but leaves the value list alone; the callers run
// FillValues next. A negative entry clears code and ranges and keeps viewIndex.
void SelectView(DialogSpec& dialog, int entry) {
  DialogControl* ranges = Control(dialog, kRangeListId);
  ranges->itemsSjis.clear();
  ranges->value = -1;
  state.viewCode = kNoView;
  if (entry < 0) return;
  state.viewIndex = entry;
  if (entry < kFlagWindowCount) {
    // Window 3 becomes code -5, and -2 - (-5) gives 3 again in FillValues and FillComments.
    state.viewCode = -2 - entry;
    return;
  }
  if (entry - kFlagWindowCount >= static_cast<int>(std::size(kFixedViews))) return;
  const ViewEntry& view = kFixedViews[entry - kFlagWindowCount];
  state.viewCode = view.code;
  for (int k = 0; k < view.ranges; ++k) {
    char text[32];
    FormatString(text, "%05d - %05d", k * kRangeSize, k * kRangeSize + kRangeSize - 1);
    ranges->itemsSjis.push_back(text);
  }
}

// Writes into rows that already exist, so FillValues calls it last.
void FillComments(DialogSpec& dialog) {
  if (state.rows.empty()) return;
  platform::ListViewData& list = Values(dialog);
  const FlagIniEntry* entries = FlagIniTable.Entries();
  const int count = entries != nullptr ? FlagIniTable.entryCount : 0;
  if (state.viewCode <= -2) {
    const int window = -2 - state.viewCode;
    // The rows were made by the same walk over the table with the same window test, so counting
    // the matches finds the row. An entry without a comment must still advance the count.
    std::size_t row = 0;
    for (int i = 0; i < count && row < list.rows.size(); ++i) {
      if (entries[i].window != window) continue;
      if (const char* comment = FlagIniComment(entries[i])) {
        list.rows[row][kCommentColumn] = comment;
      }
      ++row;
    }
    return;
  }
  // Here the rows hold consecutive indices of one bank, so the distance from the first is the row:
  // with the range from 1000 on shown, the comment of index 1234 goes to row 234.
  const int first = state.rows.front().index;
  const int last = state.rows.back().index;
  for (int i = 0; i < count; ++i) {
    const FlagIniEntry& entry = entries[i];
    if (entry.bank != state.viewCode || entry.index < first || entry.index > last) continue;
    if (const char* comment = FlagIniComment(entry)) {
      list.rows[static_cast<std::size_t>(entry.index - first)][kCommentColumn] = comment;
    }
  }
}

// Rebuilds state.rows first and then the visible rows from it. The lists are emptied before the
// check, so a separator or a range of -1 leaves an empty list. Names and flag windows ignore the
// range apart from that check.
void FillValues(DialogSpec& dialog, int range) {
  platform::ListViewData& list = Values(dialog);
  list.rows.clear();
  list.rowStates.clear();
  list.rowCount = 0;
  state.rows.clear();
  if (range == -1 || state.viewCode == kNoView) return;
  state.rangeIndex = range;
  const int code = state.viewCode;
  if (IsNameBank(code)) {
    for (int i = 0; i < kNameVarCount; ++i) state.rows.push_back({code, i});
  } else if (code <= -2) {
    const FlagIniEntry* entries = FlagIniTable.Entries();
    for (int i = 0; entries != nullptr && i < FlagIniTable.entryCount; ++i) {
      if (entries[i].window == -2 - code) state.rows.push_back({entries[i].bank, entries[i].index});
    }
  } else {
    const int first = kRangeSize * range;
    // The bank's size cuts the last range short: with 1500 elements, range 1 lists 1000 to 1499,
    // and a range wholly beyond the size lists nothing.
    const int count = VarBankSizes[static_cast<std::size_t>(code)];
    for (int i = first; i < count && i < first + kRangeSize; ++i) state.rows.push_back({code, i});
  }
  for (const ValueRow& row : state.rows) {
    char label[kFlagNameSize] = {};
    FormatFlagName(row.bank, row.index, label);
    list.rows.push_back({label, ValueText(row), ""});
  }
  list.rowCount = static_cast<int>(list.rows.size());
  list.rowStates.assign(list.rows.size(), 0);
  FillComments(dialog);
}

// Drops whatever was typed; a caller that wants to keep it goes through CommitEdit.
void HideEdit(DialogSpec& dialog) {
  state.editing = false;
  Control(dialog, kEditId)->visible = false;
  Control(dialog, kSpinId)->visible = false;
}

// Stores the edit field into the copy and closes it. Ending with HideEdit clears the editing flag,
// so a loss of focus reported afterwards does not store the text a second time. With display false
// the list cell is left as it was, for callers that refill the list or close the dialog.
void CommitEdit(DialogSpec& dialog, bool display) {
  const int row = state.editRow;
  if (!state.rows.empty() && state.editing && row >= 0 &&
      row < static_cast<int>(state.rows.size())) {
    const ValueRow& value = state.rows[static_cast<std::size_t>(row)];
    std::string text = Control(dialog, kEditId)->textSjis;
    std::string shown;
    if (IsStringBank(value.bank)) {
      if (text.size() > kEditTextLimit) text.resize(kEditTextLimit);
      FlagStatusSetString(value.index, value.bank, text.empty() ? nullptr : text.c_str());
      shown = text;
    } else {
      // Parsing stops at the first character that is no digit: "12ab" gives 12 and an empty field
      // 0.
      const auto number = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
      char stored[16];
      // The cell shows what was stored, not what was typed: 9 entered in a 2-bit view is masked to
      // 1.
      FormatString(stored, "%$d", FlagStatusWriteInt(number, value.bank, value.index));
      shown = stored;
    }
    if (display) Values(dialog).rows[static_cast<std::size_t>(row)][kStatusColumn] = shown;
  }
  HideEdit(dialog);
}

// The value cell of the edit row over the list, in the dialog's client area.
platform::Rect CellRect(DialogSpec& dialog) {
  const DialogControl* list = Control(dialog, kValueListId);
  const auto& columns = list->listView.columns;
  const int column0 = columns.size() > 0 ? columns[0].width : 0;
  const int column1 = columns.size() > 1 ? columns[1].width : 0;
  // Rows count from the first visible one: row 5 with the list scrolled to row 2 lies 20 + 3 * 18
  // = 74 below the list's top.
  const int y =
      list->rect.y + kValueHeaderHeight + (state.editRow - list->topIndex) * kValueRowHeight;
  return {list->rect.x + column0, y, column1, kValueRowHeight + 4};
}

// Places the edit field over the value cell of editRow and loads it from the copy. Strings get no
// spin control.
void OpenEditor(DialogSpec& dialog) {
  const int row = state.editRow;
  if (row < 0 || row >= static_cast<int>(state.rows.size())) return;
  const ValueRow& value = state.rows[static_cast<std::size_t>(row)];
  if (!IsStringBank(value.bank) && FlagStatusBeyondAllocBank(value.bank, value.index)) return;
  DialogControl* edit = Control(dialog, kEditId);
  DialogControl* spin = Control(dialog, kSpinId);
  edit->rect = CellRect(dialog);
  edit->visible = true;
  edit->limit = kEditTextLimit;
  spin->visible = !IsStringBank(value.bank);
  if (spin->visible) {
    const int bits = ViewBits(value.bank);
    // The spin's limits do not bound the typed number. A view runs from 0 to its largest value,
    // 255 for 8 bits.
    spin->minimum = bits == 32 ? -1000 : 0;
    spin->maximum = bits == 32 ? 1000 : (1 << bits) - 1;
    spin->rect = {edit->rect.x + edit->rect.width, edit->rect.y, 16, edit->rect.height};
  }
  dialog.focusRequest = kEditId;
  state.editing = true;
  edit->textSjis = IsStringBank(value.bank)
                       ? ValueText(value)
                       : std::to_string(FlagStatusReadInt(value.index, value.bank));
  // A value of 5000 stays 5000 in the edit field while the spin rests at its limit of 1000.
  if (spin->visible)
    spin->value =
        std::clamp(FlagStatusReadInt(value.index, value.bank), spin->minimum, spin->maximum);
}

// The positions 4 to 9 must match those that RestorePlacement reads.
void StorePlacement(DialogSpec& dialog) {
  DebugDialogPlacement<11>& placement = SystemSave.flagStatusPlacement;
  StoreDebugDialogRect(placement, dialog.rect);
  const DialogControl* views = Control(dialog, kViewListId);
  const DialogControl* ranges = Control(dialog, kRangeListId);
  const DialogControl* values = Control(dialog, kValueListId);
  placement.values[4] = views->topIndex;
  placement.values[5] = views->value;
  placement.values[6] = ranges->topIndex;
  placement.values[7] = ranges->value;
  placement.values[8] = values->topIndex;
  placement.values[9] = FirstSelectedRow(values->listView);
}

// Works from view to range to row, since each step fills the list against which the next stored
// position is checked. A position that no longer fits is skipped.
void RestorePlacement(DialogSpec& dialog) {
  const DebugDialogPlacement<11>& placement = SystemSave.flagStatusPlacement;
  if (placement.notStored != 0) return;
  RestoreDebugDialogRect(placement, dialog);
  DialogControl* views = Control(dialog, kViewListId);
  DialogControl* ranges = Control(dialog, kRangeListId);
  const int view = placement.values[5];
  if (view >= 0 && view < static_cast<int>(views->itemsSjis.size())) {
    SelectView(dialog, view);
    FillValues(dialog, 0);
    // Set by hand, as SelectView does not mark the line in the view list.
    views->value = view;
  }
  const int range = placement.values[7];
  if (range >= 0 && range < static_cast<int>(ranges->itemsSjis.size())) {
    FillValues(dialog, range);
    ranges->value = range;
  }
  views->topIndex = std::max(0, placement.values[4]);
  ranges->topIndex = std::max(0, placement.values[6]);
  platform::ListViewData& values = Values(dialog);
  const int rows = static_cast<int>(values.rows.size());
  if (placement.values[8] >= 0 && placement.values[8] < rows)
    values.scrollToRow = placement.values[8];
  const int row = placement.values[9];
  if (row >= 0 && row < rows) {
    values.rowStates[static_cast<std::size_t>(row)] =
        platform::kRowSelected | platform::kRowFocused;
    values.focused = row;
  }
}

void Init(DialogSpec& dialog) {
  state = {};
  // Must come before FillValues, which reads the copy.
  FlagStatusAllocCopies();
  platform::ListViewData& list = Values(dialog);
  list.columns = {{"Flag", 90}, {"Status", 100}, {"Comment", 200}};
  list.multiSelect = false;
  HideEdit(dialog);
  FillViews(dialog);
  Control(dialog, kRangeListId)->itemsSjis.clear();
  // Flag window 0 is shown until a stored placement chooses another view.
  state.viewIndex = 0;
  state.viewCode = -2;
  FillValues(dialog, 0);
  RestorePlacement(dialog);
  dialog.minWidth = dialog.rect.width;
  dialog.minHeight = dialog.rect.height;
}

// Reached from both OK and the close message. FlagStatusApply frees the copy, so the open edit has
// to be stored before it, and the closed flag keeps a second call from applying again. Emptying
// the rows leaves a late click or loss of focus with no row to read or write.
void ApplyAndClose(DialogSpec& dialog) {
  if (state.closed) return;
  state.closed = true;
  CommitEdit(dialog, false);
  StorePlacement(dialog);
  FlagStatusApply();
  state.rows.clear();
}

void OnValueList(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.code == kLvnItemChanged && (event.newState & platform::kRowSelected) != 0 &&
      (event.oldState & platform::kRowSelected) == 0) {
    // Comes before editRow changes, because the pending text belongs to the old row.
    CommitEdit(dialog, true);
    platform::ListViewData& list = Values(dialog);
    if (event.row >= 0 && event.row < static_cast<int>(list.rowStates.size())) {
      // The selection mark is taken off again; editRow alone remembers the row that the following
      // click opens.
      list.rowStates[static_cast<std::size_t>(event.row)] &= ~platform::kRowSelected;
    }
    state.editRow = event.row;
    HideEdit(dialog);
  } else if (event.code == kNmClick && state.editRow >= 0) {
    OpenEditor(dialog);
  }
}

int FlagStatusDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      Init(dialog);
      return 1;
    case DebugWindowMsg::kClose:
      ApplyAndClose(dialog);
      return 0;
    case DebugWindowMsg::kNotify:
      if (event.control == kValueListId) OnValueList(dialog, event);
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.control == kViewListId && event.code == kLbnSelChange && event.position >= 0) {
        CommitEdit(dialog, false);
        SelectView(dialog, event.position);
        FillValues(dialog, 0);
      } else if (event.control == kRangeListId && event.code == kLbnSelChange &&
                 event.position >= 0) {
        CommitEdit(dialog, false);
        FillValues(dialog, event.position);
      } else if (event.control == kEditId && event.code == kEnKillFocus) {
        CommitEdit(dialog, true);
      } else if (event.control == kSpinId && event.code == kEnChange) {
        // Only the text changes here; the number is stored when the edit is committed.
        Control(dialog, kEditId)->textSjis = std::to_string(Control(dialog, kSpinId)->value);
      } else if (event.control == kUndoId && event.code == kBnClicked) {
        // UNDO hides the field instead of committing it, so the typed text is dropped along with
        // the edits already in the copy. The same view and range are then listed from the new
        // snapshot.
        HideEdit(dialog);
        FlagStatusSnapshot();
        SelectView(dialog, state.viewIndex);
        FillValues(dialog, state.rangeIndex);
      } else if (event.control == kOkId && event.code == kBnClicked) {
        ApplyAndClose(dialog);
        platform::EndDialog(dialog, platform::kIdOk);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void FlagStatusDlgShow() { RunDebugDialog(kTemplateId, FlagStatusDlgProc); }

}  // namespace sf
