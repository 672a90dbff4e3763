/*
 * Shows the CG table's look flags in a modal debug dialog and lets the developer change them.
 * Opening copies the flags into a work array, one value per table entry, and builds the list from
 * it. The buttons change only that array and the look cells, so the variables stay as they were
 * until OK or the close box writes the array back. The file-level state serves one dialog at a
 * time, and the array lives from Init to Close.
 */
#include <iterator>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "interpreter/vars/int_var_banks.h"
#include "scene_effects/backgrounds/cg_table.h"

namespace sf {

namespace {

using platform::DialogSpec;

constexpr int kTemplateId = 355;
constexpr int kOkId = 20303;
constexpr int kClearAllId = 20304;
constexpr int kSetAllId = 20305;
constexpr int kClearId = 20306;
constexpr int kSetId = 20390;
constexpr int kUndoId = 20505;
constexpr int kListId = 20274;
// Index of the look cell in the rows that FillList builds; SetRows and Undo rewrite this cell
// alone, so the column order must keep it third.
constexpr int kLookColumn = 2;

constexpr char kSeen[] = "x";
constexpr char kNotSeen[] = "\x81~";  // ×
constexpr char kNoFlag[] = "\x81|";   // －

struct CgStatusDialogState {
  MemBlock work;  // CGTABLE_STATUS_Z_FLAG: -1 no readable flag, else the flag's value
  int count = 0;
  bool closed = false;
};
CgStatusDialogState cg;

// The table's flag numbers count single bits of bank Z when cgTableMod is non-zero, else whole Z
// variables. Reading, writing and the range check all go through here so that they agree on the
// unit.
int FlagBank() {
  return Gameexe.program.cgTableMod != 0 ? kVarBank1BitView + kVarBankZ : kVarBankZ;
}

int32_t* Work() { return cg.work.As<int32_t>(); }

// A flag number from the file is read and written only inside the bank.
bool FlagInBank(int flagNo) {
  return flagNo >= 0 && flagNo < VarBankSizes[static_cast<std::size_t>(FlagBank())];
}

// Each entry starts at -1 and gets a value only when its flag number is in range and the read
// succeeds. Later steps take -1 as "leave this row alone".
void ReadFlags() {
  for (int i = 0; i < cg.count; ++i) {
    Work()[i] = -1;
    const CgTableEntry* entry = CgTableEntryAt(i);
    int32_t value = 0;
    if (entry != nullptr && entry->flagNo != -1 && FlagInBank(entry->flagNo) &&
        ReadIntVar(LiveLocalVars(), entry->flagNo, FlagBank(), &value) != 0) {
      Work()[i] = value;
    }
  }
}

const char* LookText(int32_t value) {
  return value == -1 ? kNoFlag : value != 0 ? kSeen : kNotSeen;
}

platform::ListViewData* List(DialogSpec& dialog) {
  platform::DialogControl* list = platform::FindDialogControl(dialog, kListId);
  return list != nullptr ? &list->listView : nullptr;
}

// Titles and widths pair up by index, and FillList must add its cells in the same order.
void SetUpColumns(platform::ListViewData& list) {
  const bool bits = Gameexe.program.cgTableMod != 0;
  const char* titles[] = {"ind", "name", "look", bits ? "Zb[xxxxx]" : "Z[xxxx]", "C0", "C1",
                          "C2",  "C3",   "C4"};
  constexpr int kWidths[] = {30, 100, 40, 60, 30, 30, 30, 30, 30};
  list.columns.clear();
  for (std::size_t i = 0; i < std::size(titles); ++i)
    list.columns.push_back({titles[i], kWidths[i]});
  list.gridLines = true;
  list.multiSelect = true;
}

void FillList(platform::ListViewData& list) {
  const bool bits = Gameexe.program.cgTableMod != 0;
  list.rows.clear();
  for (int i = 0; i < cg.count; ++i) {
    const CgTableEntry* entry = CgTableEntryAt(i);
    char index[16], flag[24];
    FormatString(index, "%03d", i);
    // Flag 12 shows as "Zb[00012]" in bit mode and as "Z[0012]" otherwise.
    FormatString(flag, bits ? "Zb[%05d]" : "Z[%04d]", entry->flagNo);
    std::vector<std::string> row = {index, entry->name, LookText(Work()[i]), flag};
    for (int code : entry->code) row.push_back(std::to_string(code));
    list.rows.push_back(std::move(row));
  }
  list.rowCount = static_cast<int>(list.rows.size());
  list.rowStates.assign(list.rows.size(), 0);
}

// Changes the work array and the visible cell together. Rows without a readable flag are skipped
// even when all rows are meant, so they keep their "no flag" mark.
void SetRows(DialogSpec& dialog, int value, bool allRows) {
  platform::ListViewData* list = List(dialog);
  if (list == nullptr) return;
  for (int i = 0; i < cg.count; ++i) {
    if (!allRows && (platform::ListRowState(*list, i) & platform::kRowSelected) == 0) continue;
    if (Work()[i] == -1 || Work()[i] == value) continue;
    Work()[i] = value;
    list->rows[static_cast<std::size_t>(i)][kLookColumn] = LookText(value);
  }
}

// Reading the variables again is enough to drop the edits, since nothing is written before Close.
void Undo(DialogSpec& dialog) {
  ReadFlags();
  platform::ListViewData* list = List(dialog);
  for (int i = 0; list != nullptr && i < cg.count; ++i) {
    if (Work()[i] != -1) list->rows[static_cast<std::size_t>(i)][kLookColumn] = LookText(Work()[i]);
  }
}

void WriteFlags() {
  const bool bits = Gameexe.program.cgTableMod != 0;
  for (int i = 0; i < cg.count; ++i) {
    const int32_t value = Work()[i];
    if (value == -1) continue;
    // A bit holds only 0 or 1, so any non-zero value goes in as 1; whole variables get the value
    // unchanged.
    WriteIntVar(LiveLocalVars(), bits ? (value != 0 ? 1 : 0) : value, CgTableEntryAt(i)->flagNo,
                FlagBank());
  }
}

// OK and the close box: the flags written, the place and the list's rows kept.
void Close(DialogSpec& dialog) {
  // OK calls this before ending the dialog; the flag keeps a later close message from writing out
  // of the freed array.
  if (cg.closed) return;
  cg.closed = true;
  WriteFlags();
  MemFree(cg.work);
  DebugDialogPlacement<7>& placement = SystemSave.cgStatusPlacement;
  StoreDebugDialogRect(placement, dialog.rect);
  const platform::DialogControl* list = platform::FindDialogControl(dialog, kListId);
  placement.values[4] = list != nullptr ? list->topIndex : 0;
  placement.values[5] = list != nullptr ? FirstSelectedRow(list->listView) : -1;
}

void Init(DialogSpec& dialog) {
  cg.closed = false;
  cg.count = CgTableCount();
  if (cg.count > 0) MemAlloc(cg.work, cg.count * 4, "CGTABLE_STATUS_Z_FLAG");
  // Without the array the count drops to 0, so every loop over the rows, here and at closing, does
  // nothing.
  if (cg.work.data == nullptr) cg.count = 0;
  ReadFlags();
  if (platform::ListViewData* list = List(dialog)) {
    SetUpColumns(*list);
    FillList(*list);
  }
  const DebugDialogPlacement<7>& placement = SystemSave.cgStatusPlacement;
  if (placement.notStored == 0 && placement.values[2] > 0 && placement.values[3] > 0) {
    RestoreDebugDialogRect(placement, dialog);
    if (platform::DialogControl* list = platform::FindDialogControl(dialog, kListId)) {
      const int row = placement.values[5];
      // The stored row may be -1 for no selection, or lie past the end of a table that is now
      // shorter: row 120 of 100 entries is ignored.
      if (row >= 0 && row < cg.count) {
        list->listView.rowStates[static_cast<std::size_t>(row)] =
            platform::kRowSelected | platform::kRowFocused;
        list->listView.focused = row;
      }
      if (placement.values[4] >= 0 && placement.values[4] < cg.count) {
        list->listView.scrollToRow = placement.values[4];
      }
    }
  }
  dialog.minWidth = dialog.rect.width;
  dialog.minHeight = dialog.rect.height;
}

int CgStatusDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      Init(dialog);
      return 1;
    case DebugWindowMsg::kClose:
      Close(dialog);
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.code != kBnClicked) return 0;
      switch (event.control) {
        case kClearAllId:
          SetRows(dialog, 0, true);
          break;
        case kSetAllId:
          SetRows(dialog, 1, true);
          break;
        case kClearId:
          SetRows(dialog, 0, false);
          break;
        case kSetId:
          SetRows(dialog, 1, false);
          break;
        case kUndoId:
          Undo(dialog);
          break;
        case kOkId:
          Close(dialog);
          platform::EndDialog(dialog, platform::kIdOk);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void CgStatusDlgShow() { RunDebugDialog(kTemplateId, CgStatusDlgProc); }

}  // namespace sf
